#include "linux_desktop/session_displays.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <cstdlib>
#include <string>

#include "platform/handles-posix.h"

namespace quillbax {
namespace {

// Whether the Unix stream socket at `path` takes a connection at once. The socket does not
// block: one whose listener takes no more (its backlog full, the compositor hung) fails with
// EAGAIN rather than holding the program up.
bool Accepts(const std::string& path) {
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  path.copy(address.sun_path, path.size());
  const UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  return socket.valid() &&
         ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool WaylandReachable() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!wayland || !*wayland) return false;
  std::string path = wayland;
  if (path[0] != '/') {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    path = std::string(runtime) + "/" + path;
  }
  return Accepts(path);
}

// X11 has access control of its own, which only the server can apply: whether it takes a
// client is left to the dialog tools, which say so when it does not.
bool X11Named() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

}  // namespace

Displays SessionDisplays() { return {X11Named(), WaylandReachable()}; }

}  // namespace quillbax
