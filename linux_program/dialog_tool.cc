#include "linux_program/dialog_tool.h"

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
#include <utility>
#include <vector>

#include "linux_program/terminal_text.h"
#include "platform/handles-posix.h"

extern char** environ;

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

// Reads `out` and `err` to their ends (keeping at most kKept bytes of each), so that the tool
// never blocks on a full pipe.
constexpr std::size_t kKept = 64 << 10;
void Drain(UniqueFd& out, UniqueFd& err, std::string& output, std::string& error) {
  std::array<char, 4096> buffer;
  while (out.valid() || err.valid()) {
    std::array<pollfd, 2> fds = {pollfd{out.valid() ? out.get() : -1, POLLIN, 0},
                                 pollfd{err.valid() ? err.get() : -1, POLLIN, 0}};
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (std::size_t i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      UniqueFd& fd = i == 0 ? out : err;
      std::string& kept = i == 0 ? output : error;
      const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        fd.Close();
        continue;
      }
      kept.append(buffer.data(),
                  std::min(static_cast<std::size_t>(n), kKept - std::min(kKept, kept.size())));
    }
  }
}

}  // namespace

Displays SessionDisplays() { return {X11Named(), WaylandReachable()}; }

bool SaysNoDisplay(std::string_view standard_error) {
  constexpr std::string_view kSayings[] = {"cannot open display", "Failed to open display",
                                           "Can't open display", "could not connect to display"};
  return std::any_of(std::begin(kSayings), std::end(kSayings), [&](std::string_view saying) {
    return standard_error.find(saying) != std::string_view::npos;
  });
}

namespace {

// Starts `arguments` as RunDialogTool describes, its standard output and error into pipes
// whose other ends are left in `out` and `err`; its standard input is this process's, or,
// where `in` is given, one end of a socket pair whose other end is left there (a socket, so
// that writing to a tool that has gone raises no SIGPIPE). False where it could not start.
bool Start(const std::vector<std::string>& arguments, pid_t& child, UniqueFd* in, UniqueFd& out,
           UniqueFd& err) {
  if (arguments.empty()) return false;
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  std::array<int, 2> out_pipe, err_pipe, in_pair;
  if (::pipe2(out_pipe.data(), O_CLOEXEC) != 0) return false;
  out.Reset(out_pipe[0]);
  const UniqueFd out_end(out_pipe[1]);
  if (::pipe2(err_pipe.data(), O_CLOEXEC) != 0) return false;
  err.Reset(err_pipe[0]);
  const UniqueFd err_end(err_pipe[1]);
  UniqueFd in_end;
  if (in) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in_pair.data()) != 0) return false;
    in->Reset(in_pair[0]);
    in_end.Reset(in_pair[1]);
  }

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return false;
  }
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  const bool prepared =
      posix_spawn_file_actions_adddup2(&actions, out_end.get(), STDOUT_FILENO) == 0 &&
      posix_spawn_file_actions_adddup2(&actions, err_end.get(), STDERR_FILENO) == 0 &&
      (!in || posix_spawn_file_actions_adddup2(&actions, in_end.get(), STDIN_FILENO) == 0) &&
      posix_spawnattr_setsigdefault(&attributes, &all) == 0 &&
      posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
      posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0;
  const bool spawned =
      prepared && posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return spawned;
}

// The tool's own words on standard error, line by line, with nothing in them a terminal takes
// for a control; nothing where they only say it found no display.
void PassOn(std::string_view error) {
  if (error.empty() || SaysNoDisplay(error)) return;
  while (!error.empty()) {
    const std::size_t end = std::min(error.find('\n'), error.size());
    std::fprintf(stderr, "%s\n", Shown(error.substr(0, end)).c_str());
    error.remove_prefix(std::min(end + 1, error.size()));
  }
  std::fflush(stderr);
}

void WaitFor(pid_t child, int& status) {
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

ToolRun RunDialogTool(const std::vector<std::string>& arguments, const std::vector<int>& answers) {
  ToolRun run;
  pid_t child = -1;
  UniqueFd out, err;
  if (!Start(arguments, child, nullptr, out, err)) return run;
  std::string error;
  Drain(out, err, run.output, error);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return run;
  }
  PassOn(error);
  if (SaysNoDisplay(error)) return run;
  if (WIFSIGNALED(status)) {
    run.ending = ToolRun::Ending::kClosed;
    return run;
  }
  if (!WIFEXITED(status)) return run;
  run.status = WEXITSTATUS(status);
  if (run.status == 0 || std::find(answers.begin(), answers.end(), run.status) != answers.end()) {
    run.ending = ToolRun::Ending::kAnswered;
  } else if (run.status == 1) {
    run.ending = ToolRun::Ending::kClosed;
  }
  return run;
}

ToolWindow::ToolWindow(const std::vector<std::string>& arguments) {
  if (!Start(arguments, child_, &in_, out_, err_)) {
    child_ = -1;
    return;
  }
  for (const UniqueFd* fd : {&out_, &err_}) {
    ::fcntl(fd->get(), F_SETFL, ::fcntl(fd->get(), F_GETFL) | O_NONBLOCK);
  }
}

void ToolWindow::Read() {
  std::array<char, 4096> buffer;
  for (auto [fd, kept] : {std::pair{&out_, &output_}, std::pair{&err_, &error_}}) {
    while (fd->valid()) {
      const ssize_t n = ::read(fd->get(), buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) break;
      if (n <= 0) {
        fd->Close();
        break;
      }
      kept->append(buffer.data(),
                   std::min(static_cast<std::size_t>(n), kKept - std::min(kKept, kept->size())));
    }
  }
}

ToolWindow::State ToolWindow::Check() {
  if (child_ < 0) return State::kNotShown;
  Read();
  if (!ended_) {
    pid_t ended = -1;
    while ((ended = ::waitpid(child_, &status_, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (ended == 0) return State::kShowing;
    ended_ = true;
    Read();
    PassOn(error_);
  }
  if (SaysNoDisplay(error_)) return State::kNotShown;
  // As RunDialogTool judges: 0 is an answer, 1 without those words a window closed.
  if (WIFSIGNALED(status_) ||
      (WIFEXITED(status_) && (WEXITSTATUS(status_) == 0 || WEXITSTATUS(status_) == 1))) {
    return State::kShowing;
  }
  return State::kNotShown;
}

void ToolWindow::Tell(const std::string& line) {
  if (!in_.valid()) return;
  const std::string sent = line + "\n";
  std::size_t done = 0;
  while (done < sent.size()) {
    const ssize_t n =
        ::send(in_.get(), sent.data() + done, sent.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

void ToolWindow::Close() {
  if (child_ >= 0 && !ended_) {
    ::kill(child_, SIGTERM);
    WaitFor(child_, status_);
    ended_ = true;
  }
  child_ = -1;
  in_.Close();
  out_.Close();
  err_.Close();
}

}  // namespace quillbax
