#ifndef QUILLBAX_LINUX_DESKTOP_TOOL_PROCESS_H_
#define QUILLBAX_LINUX_DESKTOP_TOOL_PROCESS_H_

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/handles-posix.h"

namespace quillbax {

// The processes of the desktop's dialog tools: their start, their pipes and their end.

// At most this much of what a tool writes on each of its standard output and error is kept.
constexpr std::size_t kToolOutputKept = 64 << 10;

// Appends what of `data`'s `size` bytes fits in `kept` under kToolOutputKept.
void KeepToolOutput(std::string& kept, const char* data, std::size_t size);

// The environment a tool starts with: this process's, with LC_ALL=C.UTF-8 in place of any
// LC_ALL where the locale it names is not UTF-8 (LANG=C, KOI8-R), or is not on the system (a
// Russian LANG where no Russian locale was generated), as far as this process can tell. The
// texts a tool is given are UTF-8, and a GTK tool reads its arguments in its locale's character
// set: in the C library's fallback locale it refuses every one that is not ASCII and shows no
// window at all; in an 8-bit one it garbles them. Its end holds nullptr.
std::vector<char*> ToolEnvironment();

// Starts `arguments` (`arguments[0]` looked up in PATH, no shell) with default signal
// dispositions and an empty signal mask, its standard output and error into pipes whose other
// ends are left in `out` and `err`; its standard input is this process's, or, where `in` is
// given, one end of a socket pair whose other end is left there (a socket, so that writing to a
// tool that has gone raises no SIGPIPE). In a process group of its own where `own_group`.
// Its environment is ToolEnvironment(). Enlisted for EndDialogTools as it starts, the signals
// that end this program held meanwhile.
// False where it could not start.
bool StartTool(const std::vector<std::string>& arguments, pid_t& child, UniqueFd* in, UniqueFd& out,
               UniqueFd& err, bool own_group);

// Reads `out` and `err` to their ends (keeping at most kToolOutputKept bytes of each), so that
// the tool never blocks on a full pipe.
void Drain(UniqueFd& out, UniqueFd& err, std::string& output, std::string& error);

// Enlists `target` for EndDialogTools, as kill() takes it: a process group as minus its
// number, a process as its number; Unlist takes it off.
void Enlist(pid_t target);
void Unlist(pid_t target);

// Waits for `child` to end, without reaping it: until it is reaped, nothing else takes its
// process number (nor, for a group's leader, its group's).
void AwaitEnd(pid_t child);

// Reaps `child`, waiting for it to end.
void WaitFor(pid_t child, int& status);

// Ends (SIGTERM) every dialog tool started and not yet waited for, with each window's process
// group and the process it ends with it (ToolWindow::EndWithIt). Async-signal-safe: for the
// handler of a signal that ends this program, so that none of its windows outlives it. Between
// a tool's start and its enlisting here, the signals that end the program are held.
void EndDialogTools();

}  // namespace quillbax

#endif  // QUILLBAX_LINUX_DESKTOP_TOOL_PROCESS_H_
