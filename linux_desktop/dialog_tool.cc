/*
 * Runs a dialog tool as a child process, either to its end in one call or alongside this process
 * as a ToolWindow. Both collect the tool's output and error text, hand them with its end to
 * ReadToolRun, and pass the error text on. A ToolWindow is polled: Check reads what has come and
 * looks for the end, and Close alone reaps the child, so its number stays valid for signals until
 * then.
 */
#include "linux_desktop/dialog_tool.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "linux_desktop/tool_process.h"
#include "linux_texts/terminal_text.h"
#include "platform/handles-posix.h"

namespace quillbax {
namespace {

// The tool's own words on standard error, line by line, with nothing in them a terminal takes
// for a control; nothing where they only say it could not open its window.
void PassOn(const DialogTool& tool, std::string_view error) {
  if (error.empty() || SaysRefused(tool, error)) return;
  while (!error.empty()) {
    // The last line may lack a line feed, so both cuts are held to the size: "a\nb" drops 2 bytes,
    // then 1.
    const std::size_t end = std::min(error.find('\n'), error.size());
    std::fprintf(stderr, "%s\n", Shown(error.substr(0, end)).c_str());
    error.remove_prefix(std::min(end + 1, error.size()));
  }
  std::fflush(stderr);
}

}  // namespace

ToolRun RunDialogTool(const DialogTool& tool, const ToolArguments& arguments, std::size_t choices) {
  pid_t child = -1;
  UniqueFd out, err;
  if (!StartTool(arguments, child, nullptr, out, err, false)) return {};
  std::string output, error;
  // Both pipes are emptied before the wait, since a tool blocked on a full pipe would not end.
  Drain(out, err, output, error);
  AwaitEnd(child);
  // Unlisted before waitpid reaps it, so the list does not hold a number the system may give to
  // another process.
  Unlist(child);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return {};
  }
  PassOn(tool, error);
  if (!WIFEXITED(status) && !WIFSIGNALED(status)) return {};
  const ToolEnd end = {!WIFEXITED(status), WIFEXITED(status) ? WEXITSTATUS(status) : 0};
  return ReadToolRun(tool, end, output, error, choices);
}

ToolWindow::ToolWindow(const DialogTool& tool, const ToolArguments& arguments) : tool_(&tool) {
  if (!StartTool(arguments, child_, &in_, out_, err_, true)) {
    child_ = -1;
    return;
  }
  // Lets Read stop at EAGAIN, so Check does not wait for a silent tool.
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
      KeepToolOutput(*kept, buffer.data(), static_cast<std::size_t>(n));
    }
  }
}

ToolWindow::State ToolWindow::Check() {
  if (child_ < 0) return State::kNotShown;
  Read();
  if (!ended_) {
    siginfo_t info = {};
    int looked;
    // WNOWAIT leaves the child unreaped for Close; with WNOHANG a tool still running leaves si_pid
    // at 0.
    while ((looked = ::waitid(P_PID, static_cast<id_t>(child_), &info,
                              WEXITED | WNOHANG | WNOWAIT)) < 0 &&
           errno == EINTR) {
    }
    if (looked == 0 && info.si_pid == 0) return State::kShowing;
    ended_ = true;
    end_ = {looked == 0 && info.si_code != CLD_EXITED, looked < 0 ? 0 : info.si_status};
    // Picks up what the tool wrote between the first Read and its end, such as a refusal.
    Read();
    PassOn(*tool_, error_);
  }
  return WasShown(ReadToolRun(*tool_, end_, output_, error_).ending) ? State::kShowing
                                                                     : State::kNotShown;
}

void ToolWindow::Tell(const std::string& line) {
  if (!in_.valid()) return;
  const std::string sent = line + "\n";
  std::size_t done = 0;
  while (done < sent.size()) {
    // MSG_NOSIGNAL keeps a tool that has gone from raising SIGPIPE here, and MSG_DONTWAIT keeps a
    // full buffer from blocking.
    const ssize_t n =
        ::send(in_.get(), sent.data() + done, sent.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

void ToolWindow::EndWithIt(pid_t process) {
  // Close passes this number to kill, where 0 and -1 would mean whole sets of processes.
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
  // Makes a second Close, as from the destructor, signal nothing.
  child_ = other_ = -1;
  in_.Close();
  out_.Close();
  err_.Close();
}

}  // namespace quillbax
