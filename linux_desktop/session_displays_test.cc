#include "linux_desktop/session_displays.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "platform/handles-posix.h"
#include "test/environment_setting.h"

namespace quillbax {
namespace {

// Makes `socket` a Unix stream socket at `path`, bound and, where `listening`, taking
// connections.
void SocketAt(UniqueFd& socket, const std::string& path, bool listening) {
  socket.Reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  if (listening) {
    ASSERT_EQ(::listen(socket.get(), 4), 0);
  }
}

TEST(SessionDisplays, WaylandWhereItsSocketTakesAConnection) {
  std::string folder = "/tmp/quillbax-displays-XXXXXX";
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  UniqueFd listening, deaf;
  SocketAt(listening, folder + "/wayland-1", true);
  SocketAt(deaf, folder + "/wayland-2", false);
  const Setting no_x("DISPLAY", std::nullopt);

  struct Case {
    const char* what;
    std::optional<std::string> wayland_display, runtime_dir;
    bool reached;
  };
  const Case cases[] = {
      {"an absolute path to a listening socket", folder + "/wayland-1", std::nullopt, true},
      {"a name in XDG_RUNTIME_DIR", "wayland-1", folder, true},
      {"a name without XDG_RUNTIME_DIR", "wayland-1", std::nullopt, false},
      {"a name with an empty XDG_RUNTIME_DIR", "wayland-1", "", false},
      {"a socket that takes no connection", "wayland-2", folder, false},
      {"nothing at that path", "wayland-3", folder, false},
      {"an empty WAYLAND_DISPLAY", "", folder, false},
      {"no WAYLAND_DISPLAY", std::nullopt, folder, false},
      {"a path too long for a socket", "/" + std::string(200, 'w'), std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Setting wayland("WAYLAND_DISPLAY", c.wayland_display);
    const Setting runtime("XDG_RUNTIME_DIR", c.runtime_dir);
    const Displays displays = SessionDisplays();
    EXPECT_EQ(displays.wayland, c.reached);
    EXPECT_FALSE(displays.x11);
    EXPECT_EQ(displays.any(), c.reached);
  }
  ::unlink((folder + "/wayland-1").c_str());
  ::unlink((folder + "/wayland-2").c_str());
  ::rmdir(folder.c_str());
}

TEST(SessionDisplays, X11WhereDisplayNamesAServer) {
  const Setting no_wayland("WAYLAND_DISPLAY", std::nullopt);
  for (const auto& [display, named] : {std::pair<std::optional<std::string>, bool>{":0", true},
                                       {"", false},
                                       {std::nullopt, false}}) {
    SCOPED_TRACE(display.value_or("(unset)"));
    const Setting x("DISPLAY", display);
    const Displays displays = SessionDisplays();
    EXPECT_EQ(displays.x11, named);
    EXPECT_FALSE(displays.wayland);
    EXPECT_EQ(displays.any(), named);
  }
}

}  // namespace
}  // namespace quillbax
