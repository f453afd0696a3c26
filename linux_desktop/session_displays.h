#ifndef QUILLBAX_LINUX_DESKTOP_SESSION_DISPLAYS_H_
#define QUILLBAX_LINUX_DESKTOP_SESSION_DISPLAYS_H_

namespace quillbax {

// The graphical sessions a dialog tool may open a window in, as it would find them.
struct Displays {
  // DISPLAY names an X server. Whether it lets this process in (its cookie, its host list) is
  // for the server to say when a dialog tool connects: the tool's own words tell if it refused.
  bool x11 = false;
  // WAYLAND_DISPLAY names a socket (under XDG_RUNTIME_DIR unless absolute) that takes a
  // connection. Wayland has no access control beyond the socket's.
  bool wayland = false;

  bool any() const { return x11 || wayland; }
};

// The displays this session names: an X server in DISPLAY, and a Wayland socket that takes a
// connection. Asks once per call; never blocks.
Displays SessionDisplays();

}  // namespace quillbax

#endif  // QUILLBAX_LINUX_DESKTOP_SESSION_DISPLAYS_H_
