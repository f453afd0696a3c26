#include "platform/desktop_dialog-posix.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dialog-posix.h"
#include "platform/handles-posix.h"
#include "wine_prefix/utf8.h"

extern char** environ;

namespace quillbax {
namespace {

// Whether a Unix socket at `path` takes a connection; an `abstract` one lives in Linux's
// abstract namespace, where X servers listen too.
bool Listening(const std::string& path, bool abstract) {
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  const std::size_t offset = abstract ? 1 : 0;
  if (path.size() + offset >= sizeof address.sun_path) return false;
  path.copy(address.sun_path + offset, path.size());
  const UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  const auto length =
      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
  return socket.valid() &&
         ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), length) == 0;
}

// Whether the graphical session that DISPLAY or WAYLAND_DISPLAY names is there to talk to. A
// dialog tool that cannot reach one exits as it does when the user closes it.
bool DisplayReachable() {
  if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland && *wayland) {
    std::string path = wayland;
    if (path[0] != '/') {
      const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      path = std::string(runtime ? runtime : "") + "/" + path;
    }
    if (Listening(path, false)) return true;
  }
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return false;
  const std::string name = display;
  const std::size_t colon = name.rfind(':');
  if (colon == std::string::npos) return false;
  const std::string host = name.substr(0, colon);
  if (!host.empty() && host != "unix") return true;  // over the network: cannot be told cheaply
  const std::string number = name.substr(colon + 1, name.find('.', colon) - colon - 1);
  const std::string socket = "/tmp/.X11-unix/X" + number;
  return Listening(socket, true) || Listening(socket, false);
}

// Runs `arguments` (looked up in PATH, no shell) and waits for it. Whether it showed the
// message and the user dismissed it: each of these tools exits with 0 for "OK" and 1 for Esc
// or the close box, and with anything else when it could not show anything (no display).
bool ShownBy(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child;
  if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1);
}

}  // namespace

bool StartedFromDesktop() {
  const UniqueFd terminal(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
  return !terminal.valid() && DisplayReachable();
}

void DesktopDialog::Show(DialogKind kind, std::string_view cp1251_text) {
  const bool error = kind == DialogKind::kError;
  const std::string title = error ? "Error" : "Information";
  const std::string text = Cp1251ToUtf8(cp1251_text);
  const std::vector<std::vector<std::string>> tools = {
      {"zenity", error ? "--error" : "--info", "--title=" + title, "--text=" + text, "--no-markup",
       "--ok-label=OK"},
      {"kdialog", "--title", title, error ? "--error" : "--msgbox", text},
      {"xmessage", "-center", "-title", title, "-buttons", "OK:0", "-default", "OK", text},
  };
  for (const std::vector<std::string>& tool : tools) {
    if (!ShownBy(tool)) continue;
    if (error) WriteReason(reason_);
    return;
  }
  fallback_.Show(kind, cp1251_text);
}

}  // namespace quillbax
