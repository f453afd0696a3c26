#include "linux_desktop/tool_process.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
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
#include <string>
#include <string_view>
#include <vector>

#include "platform/handles-posix.h"
#include "platform/signals_held-posix.h"

extern char** environ;

namespace quillbax {
namespace {

// What EndDialogTools ends, each as kill() takes it: a process group as minus its number, a
// process as its number; 0 for a free place. Lock-free, for a signal handler.
std::array<std::atomic<pid_t>, 8> enlisted;
static_assert(std::atomic<pid_t>::is_always_lock_free);

// Whether this process's C library can load the locale `name` ("" for the one the environment
// names), and whether that is UTF-8.
struct LocaleLook {
  bool loaded = false;
  bool utf8 = false;
};
LocaleLook Look(const char* name) {
  const locale_t loaded = ::newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
  if (loaded == static_cast<locale_t>(0)) return {};
  // Read in the locale itself: a static glibc's nl_langinfo_l gives the C locale's CODESET
  // for every locale it loads.
  const locale_t was = ::uselocale(loaded);
  const bool utf8 = std::string_view(::nl_langinfo(CODESET)) == "UTF-8";
  ::uselocale(was);
  ::freelocale(loaded);
  return {true, utf8};
}

// Whether a tool needs LC_ALL=C.UTF-8 (see ToolEnvironment). A locale this process cannot load
// is taken for one the system lacks only where it loads the system's C.UTF-8: a C library of
// another version than the system's (this program is linked statically) may read none of the
// system's locales, and then says nothing of them.
bool NeedsUtf8Locale() {
  const LocaleLook named = Look("");
  return named.loaded ? !named.utf8 : Look("C.UTF-8").loaded;
}

}  // namespace

std::vector<char*> ToolEnvironment() {
  static char utf8_locale[] = "LC_ALL=C.UTF-8";
  std::vector<char*> environment;
  const bool utf8 = !NeedsUtf8Locale();
  for (char** entry = environ; *entry; ++entry) {
    if (utf8 || !std::string_view(*entry).starts_with("LC_ALL=")) environment.push_back(*entry);
  }
  if (!utf8) environment.push_back(utf8_locale);
  environment.push_back(nullptr);
  return environment;
}

void KeepToolOutput(std::string& kept, const char* data, std::size_t size) {
  kept.append(data, std::min(size, kToolOutputKept - std::min(kToolOutputKept, kept.size())));
}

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
      KeepToolOutput(kept, buffer.data(), static_cast<std::size_t>(n));
    }
  }
}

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

void AwaitEnd(pid_t child) {
  siginfo_t info;
  while (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) < 0 &&
         errno == EINTR) {
  }
}

bool StartTool(const std::vector<std::string>& arguments, pid_t& child, UniqueFd* in, UniqueFd& out,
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
  const std::vector<char*> environment = ToolEnvironment();
  const SignalsHeld held;
  const bool spawned = prepared && posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(),
                                                environment.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned) Enlist(own_group ? -child : child);
  return spawned;
}

void WaitFor(pid_t child, int& status) {
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

void EndDialogTools() {
  for (const std::atomic<pid_t>& place : enlisted) {
    if (const pid_t target = place.load(); target != 0) ::kill(target, SIGTERM);
  }
}

}  // namespace quillbax
