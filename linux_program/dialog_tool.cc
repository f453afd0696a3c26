#include "linux_program/dialog_tool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "linux_program/terminal_text.h"
#include "platform/handles-posix.h"
#include "platform/signals_held-posix.h"

extern char** environ;

namespace quillbax {
namespace {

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

bool SaysNoDisplay(std::string_view standard_error) {
  constexpr std::string_view kSayings[] = {"cannot open display", "Failed to open display",
                                           "Can't open display", "could not connect to display"};
  return std::any_of(std::begin(kSayings), std::end(kSayings), [&](std::string_view saying) {
    return standard_error.find(saying) != std::string_view::npos;
  });
}

namespace {

// What EndDialogTools ends, each as kill() takes it: a process group as minus its number, a
// process as its number; 0 for a free place. Lock-free, for a signal handler.
std::array<std::atomic<pid_t>, 8> enlisted;
static_assert(std::atomic<pid_t>::is_always_lock_free);

void Enlist(pid_t target) {
  for (std::atomic<pid_t>& place : enlisted) {
    pid_t free = 0;
    if (place.compare_exchange_strong(free, target)) return;
  }
}

void Unlist(pid_t target) {
  for (std::atomic<pid_t>& place : enlisted) {
    pid_t was = target;
    place.compare_exchange_strong(was, 0);
  }
}

// Waits for `child` to end, without reaping it: until it is reaped, nothing else takes its
// process number (nor, for a group's leader, its group's).
void AwaitEnd(pid_t child) {
  siginfo_t info;
  while (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) < 0 &&
         errno == EINTR) {
  }
}

// Starts `arguments` as RunDialogTool describes, its standard output and error into pipes
// whose other ends are left in `out` and `err`; its standard input is this process's, or,
// where `in` is given, one end of a socket pair whose other end is left there (a socket, so
// that writing to a tool that has gone raises no SIGPIPE). In a process group of its own where
// `own_group`. Enlisted for EndDialogTools as it starts, the signals that end this program held
// meanwhile. False where it could not start.
bool Start(const std::vector<std::string>& arguments, pid_t& child, UniqueFd* in, UniqueFd& out,
           UniqueFd& err, bool own_group) {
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
      posix_spawnattr_setpgroup(&attributes, 0) == 0 &&
      posix_spawnattr_setflags(&attributes,
                               static_cast<short>(POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK |
                                                  (own_group ? POSIX_SPAWN_SETPGROUP : 0))) == 0;
  const SignalsHeld held;
  const bool spawned =
      prepared && posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned) Enlist(own_group ? -child : child);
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
  if (!Start(arguments, child, nullptr, out, err, false)) return run;
  std::string error;
  Drain(out, err, run.output, error);
  AwaitEnd(child);
  Unlist(child);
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
  if (!Start(arguments, child_, &in_, out_, err_, true)) {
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
    siginfo_t info = {};
    int looked;
    while ((looked = ::waitid(P_PID, static_cast<id_t>(child_), &info,
                              WEXITED | WNOHANG | WNOWAIT)) < 0 &&
           errno == EINTR) {
    }
    if (looked == 0 && info.si_pid == 0) return State::kShowing;
    ended_ = true;
    exited_ = looked < 0 || info.si_code == CLD_EXITED;
    exit_status_ = looked < 0 ? 0 : info.si_status;
    Read();
    PassOn(error_);
  }
  if (SaysNoDisplay(error_)) return State::kNotShown;
  // As RunDialogTool judges: 0 is an answer, 1 without those words a window closed.
  if (!exited_ || exit_status_ == 0 || exit_status_ == 1) return State::kShowing;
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

void ToolWindow::EndWithIt(pid_t process) {
  if (process <= 1 || child_ < 0) return;
  other_ = process;
  Enlist(other_);
}

void ToolWindow::Close() {
  if (child_ >= 0) {
    // The group even where the tool has ended: what it started there may not have.
    ::kill(-child_, SIGTERM);
    if (other_ > 0) ::kill(other_, SIGTERM);
    AwaitEnd(child_);
    Unlist(-child_);
    if (other_ > 0) Unlist(other_);
    int status;
    WaitFor(child_, status);
    ended_ = true;
  }
  child_ = other_ = -1;
  in_.Close();
  out_.Close();
  err_.Close();
}

void EndDialogTools() {
  for (const std::atomic<pid_t>& place : enlisted) {
    if (const pid_t target = place.load(); target != 0) ::kill(target, SIGTERM);
  }
}

}  // namespace quillbax
