/*
 * Finds out whether a graphical display can be used, and runs a desktop dialog tool and sorts out
 * how it ended. The probe connects to the sockets the environment names; for a local X11 server it
 * also goes through the connection set-up with the user's cookie, because a server can take a
 * connection and still refuse the client. RunDialogTool spawns the tool with both outputs piped,
 * drains them, waits for the exit, and judges standard error and exit status together. A run that
 * cannot be started or understood keeps the ending a new ToolRun has.
 */
#include "platform/dialog_tool-posix.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launchers/settings_file.h"
#include "platform/handles-posix.h"
#include "platform/terminal_text-posix.h"

// Passed on to the tool, which finds its display through the same variables as the probe.
extern char** environ;

namespace quillbax {
namespace {

// How long a display server may take to answer the connection set-up.
constexpr int kServerTimeoutMs = 5000;

// Connects `socket` to the Unix stream socket at `path` (in Linux's abstract namespace when
// `abstract`, where X servers listen too); whether it could.
bool Connect(UniqueFd& socket, const std::string& path, bool abstract) {
  socket.Close();
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  // An abstract name begins with a zero byte, which the zeroed address already holds, so the path
  // is copied one place further on. The size test keeps room for a closing zero: with Linux's 108
  // bytes, a path of 107 fits, or 106 when abstract.
  const std::size_t offset = abstract ? 1 : 0;
  if (path.size() + offset >= sizeof address.sun_path) return false;
  path.copy(address.sun_path + offset, path.size());
  socket.Reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  // The length has to stop at the last character: abstract names are compared over their full
  // length, so trailing zeros would name another socket.
  const auto length =
      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
  if (socket.valid() &&
      ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), length) == 0) {
    return true;
  }
  socket.Close();
  return false;
}

bool WaylandReachable() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!wayland || !*wayland) return false;
  std::string path = wayland;
  // A relative name belongs in the runtime folder: `wayland-0` with /run/user/1000 gives
  // /run/user/1000/wayland-0.
  if (path[0] != '/') {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    path = std::string(runtime) + "/" + path;
  }
  UniqueFd socket;
  return Connect(socket, path, false);
}

// The cookie for local display `number` in the Xauthority file Xlib reads.
std::optional<XCookie> CookieFor(const std::string& number) {
  std::string file;
  if (const char* named = std::getenv("XAUTHORITY"); named && *named) {
    file = named;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    file = std::string(home) + "/.Xauthority";
  } else {
    return std::nullopt;
  }
  // Without a readable file there is no cookie, and Accepted then sends empty authentication,
  // which a server may still accept if it admits the user by other means.
  const std::optional<std::string> text = launchers::ReadSettingsFile(file);
  if (!text) return std::nullopt;
  // The last byte is kept out of gethostname's reach, so even a name cut short ends with a zero.
  std::array<char, 256> host_buffer = {};
  const std::string host =
      ::gethostname(host_buffer.data(), host_buffer.size() - 1) == 0 ? host_buffer.data() : "";
  return XauthorityCookie(*text, host, number);
}

// Sends X11's connection set-up on `socket` and reads the first byte of the server's answer:
// whether it accepts this client.
bool Accepted(int socket, const std::optional<XCookie>& cookie) {
  // X11 pads both strings to a multiple of four: 18 gives (18 + 3) & ~3 = 20, and 16 stays 16.
  const auto padded = [](std::size_t n) { return (n + 3) & ~std::size_t{3}; };
  const std::string name = cookie ? cookie->name : "";
  const std::string data = cookie ? cookie->data : "";
  // The lengths travel in 16 bits; a longer string would be sent with a wrong length.
  if (name.size() > 0xffff || data.size() > 0xffff) return false;
  // The fixed header; bytes not set below stay zero. With an 18-byte name and a 16-byte cookie the
  // whole request is 12 + 20 + 16 = 48 bytes.
  std::string request(12, '\0');
  request[0] = 'l';  // little-endian numbers follow
  request[2] = 11;   // protocol 11.0
  request[6] = static_cast<char>(name.size() & 0xff);
  request[7] = static_cast<char>(name.size() >> 8);
  request[8] = static_cast<char>(data.size() & 0xff);
  request[9] = static_cast<char>(data.size() >> 8);
  request += name;
  request.resize(12 + padded(name.size()), '\0');
  request += data;
  request.resize(12 + padded(name.size()) + padded(data.size()), '\0');
  for (std::size_t sent = 0; sent < request.size();) {
    // MSG_NOSIGNAL makes a server that hangs up an error here instead of a SIGPIPE that would end
    // the program.
    const ssize_t n = ::send(socket, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  pollfd wait = {socket, POLLIN, 0};
  int ready;
  do {
    ready = ::poll(&wait, 1, kServerTimeoutMs);
  } while (ready < 0 && errno == EINTR);
  // A server that stays silent until the timeout counts as unreachable, so recv below does not
  // block on it.
  if (ready <= 0) return false;
  char answer = 0;
  ssize_t n;
  do {
    n = ::recv(socket, &answer, 1, 0);
  } while (n < 0 && errno == EINTR);
  return n == 1 && answer == 1;  // 0: refused, 2: asks for more authentication, 1: accepted
}

bool X11Reachable() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return false;
  const std::string name = display;
  const std::size_t colon = name.rfind(':');
  if (colon == std::string::npos) return false;
  const std::string host = name.substr(0, colon);
  // A display on another host is taken as reachable without a connection attempt.
  if (!host.empty() && host != "unix") return true;
  // For `:1.0` this gives `1`. For `:0` there is no dot, and the huge count that results is cut by
  // substr to the end of the name.
  const std::string number = name.substr(colon + 1, name.find('.', colon) - colon - 1);
  if (number.empty() ||
      !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  const std::string socket_path = "/tmp/.X11-unix/X" + number;
  // Kept open while the program runs: an X server with no other client resets itself when
  // the last one leaves, and refuses the dialog tool that connects meanwhile.
  static UniqueFd socket;
  // The abstract name is tried first, then the socket file; the set-up runs on whichever
  // connected. A later call replaces the connection held from an earlier one.
  return (Connect(socket, socket_path, true) || Connect(socket, socket_path, false)) &&
         Accepted(socket.get(), CookieFor(number));
}

// Reads `out` and `err` to their ends (keeping at most kKept bytes of each), so that the tool
// never blocks on a full pipe.
constexpr std::size_t kKept = 64 << 10;
void Drain(UniqueFd& out, UniqueFd& err, std::string& output, std::string& error) {
  std::array<char, 4096> buffer;
  while (out.valid() || err.valid()) {
    // poll skips a negative descriptor, so a stream that has ended no longer wakes the loop.
    std::array<pollfd, 2> fds = {pollfd{out.valid() ? out.get() : -1, POLLIN, 0},
                                 pollfd{err.valid() ? err.get() : -1, POLLIN, 0}};
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (std::size_t i = 0; i < 2; ++i) {
      // Any event counts, not just POLLIN: a closed pipe may report only a hang-up, and the read
      // then returns 0 and closes our end.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      UniqueFd& fd = i == 0 ? out : err;
      std::string& kept = i == 0 ? output : error;
      const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        fd.Close();
        continue;
      }
      // Past the limit, bytes are read but dropped: with 65000 kept and 4096 read, 65536 - 65000 =
      // 536 are added, and after that none.
      kept.append(buffer.data(),
                  std::min(static_cast<std::size_t>(n), kKept - std::min(kKept, kept.size())));
    }
  }
}

}  // namespace

// Walks the records in file order and returns the first that fits. A record is a family number and
// four fields, each led by its length; an empty display field fits any number. A record cut short
// ends the search, since the start of the next one cannot be found.
std::optional<XCookie> XauthorityCookie(std::string_view xauthority, std::string_view host,
                                        std::string_view number) {
  std::size_t at = 0;
  // Xauthority numbers are two bytes, most significant first.
  const auto two_bytes = [&] {
    // The casts to unsigned char keep bytes above 127 from turning negative. The bytes 1 and 0
    // give 1 << 8 | 0 = 256. Callers check first that two bytes are left.
    const unsigned value = static_cast<unsigned>(static_cast<unsigned char>(xauthority[at])) << 8 |
                           static_cast<unsigned char>(xauthority[at + 1]);
    at += 2;
    return value;
  };
  const auto field = [&](std::string_view& out) {
    if (xauthority.size() - at < 2) return false;
    const std::size_t length = two_bytes();
    // Compared with what is left, so `at` never passes the end and the subtractions cannot wrap.
    if (xauthority.size() - at < length) return false;
    out = xauthority.substr(at, length);
    at += length;
    return true;
  };
  constexpr unsigned kFamilyLocal = 256;
  constexpr unsigned kFamilyWild = 65535;
  while (xauthority.size() - at >= 2) {
    const unsigned family = two_bytes();
    std::string_view address, display, name, data;
    // All four are read even for another host's record, as that is what moves `at` to the next
    // one.
    if (!field(address) || !field(display) || !field(name) || !field(data)) return std::nullopt;
    const bool this_host = family == kFamilyWild || (family == kFamilyLocal && address == host);
    if (this_host && (display.empty() || display == number) && name == "MIT-MAGIC-COOKIE-1") {
      return XCookie{std::string(name), std::string(data)};
    }
  }
  return std::nullopt;
}

Displays ReachableDisplays() { return {X11Reachable(), WaylandReachable()}; }

// Needed because a tool without a display may exit with 1, which would otherwise pass for a closed
// dialog. The search is case-sensitive and finds the phrase anywhere in the text.
bool SaysNoDisplay(std::string_view standard_error) {
  constexpr std::string_view kSayings[] = {"cannot open display", "Can't open display",
                                           "could not connect to display"};
  return std::any_of(std::begin(kSayings), std::end(kSayings), [&](std::string_view saying) {
    return standard_error.find(saying) != std::string_view::npos;
  });
}

// Blocks until the tool has exited. `answers` lists the statuses besides 0 that count as an
// answer; 1 means closed unless it is listed there.
ToolRun RunDialogTool(const std::vector<std::string>& arguments, const std::vector<int>& answers) {
  ToolRun run;
  if (arguments.empty()) return run;
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  std::array<int, 2> out_pipe, err_pipe;
  // O_CLOEXEC keeps these descriptors out of the tool; the copies made by adddup2 lose the flag
  // and become its standard output and error.
  if (::pipe2(out_pipe.data(), O_CLOEXEC) != 0) return run;
  UniqueFd out(out_pipe[0]), out_end(out_pipe[1]);
  if (::pipe2(err_pipe.data(), O_CLOEXEC) != 0) return run;
  UniqueFd err(err_pipe[0]), err_end(err_pipe[1]);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (posix_spawn_file_actions_init(&actions) != 0) return run;
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return run;
  }
  // Signals this program ignores or blocks would carry over to the tool; it starts with default
  // handling and an empty mask instead.
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  const bool prepared =
      posix_spawn_file_actions_adddup2(&actions, out_end.get(), STDOUT_FILENO) == 0 &&
      posix_spawn_file_actions_adddup2(&actions, err_end.get(), STDERR_FILENO) == 0 &&
      posix_spawnattr_setsigdefault(&attributes, &all) == 0 &&
      posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
      posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0;
  pid_t child = -1;
  const bool started =
      prepared && posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // Our write ends must go before Drain: while one is open, its pipe never reaches an end and
  // Drain would wait forever.
  out_end.Close();
  err_end.Close();
  if (!started) return run;

  std::string error;
  // Drained before waitpid, since a tool stuck on a full pipe would never exit.
  Drain(out, err, run.output, error);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return run;
  }
  const bool no_display = SaysNoDisplay(error);
  if (!no_display && !error.empty()) {
    // The tool's own words, line by line, with nothing in them a terminal takes for a control.
    std::string_view rest = error;
    while (!rest.empty()) {
      // A missing line break gives npos, cut to the size, so a last line without one is printed
      // too.
      const std::size_t end = std::min(rest.find('\n'), rest.size());
      std::fprintf(stderr, "%s\n", Shown(rest.substr(0, end)).c_str());
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    std::fflush(stderr);
  }
  // Comes before the status is looked at, so exit status 1 is not taken for the user closing the
  // dialog.
  if (no_display) return run;
  // A tool ended by a signal counts as closed, not as one that failed to show anything.
  if (WIFSIGNALED(status)) {
    run.ending = ToolRun::Ending::kClosed;
    return run;
  }
  if (!WIFEXITED(status)) return run;
  run.status = WEXITSTATUS(status);
  // `answers` is consulted before the plain test for 1. Any other status leaves the ending as it
  // was, with the number kept in `run.status`.
  if (run.status == 0 || std::find(answers.begin(), answers.end(), run.status) != answers.end()) {
    run.ending = ToolRun::Ending::kAnswered;
  } else if (run.status == 1) {
    run.ending = ToolRun::Ending::kClosed;
  }
  return run;
}

}  // namespace quillbax
