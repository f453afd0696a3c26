#ifndef QUILLBAX_LINUX_DESKTOP_DIALOG_TOOL_H_
#define QUILLBAX_LINUX_DESKTOP_DIALOG_TOOL_H_

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "linux_desktop/desktop_tools.h"
#include "platform/handles-posix.h"

namespace quillbax {

// Runs `tool` with `arguments` (`arguments[0]` looked up in PATH, no shell), with default
// signal dispositions and an empty signal mask whatever this process has (but for the C
// library's own two real-time signals, which glibc's posix_spawn leaves ignored and every glibc
// program takes over as it starts), waits for it and reads its end as ReadToolRun does, for a
// window of `choices` choices. The tool's standard error, unless it only said it could not open
// its window, is passed on to this process's.
ToolRun RunDialogTool(const DialogTool& tool, const ToolArguments& arguments,
                      std::size_t choices = 0);

// A dialog tool left showing its window while this process goes on (a progress window),
// started as RunDialogTool starts one but for its standard input: a pipe this object holds, so
// the tool sees no end of its input until it is closed, and in a process group of its own, so
// that what it starts there ends with it. Closing it ends (SIGTERM) the tool, that group and the
// process named by EndWithIt, and waits for the tool; so does destroying it.
class ToolWindow {
 public:
  enum class State {
    kShowing,   // running, or ended as a shown window ends (answered, closed, killed)
    kNotShown,  // not started, could not open its window, or failed
  };

  ToolWindow() = default;
  ToolWindow(const DialogTool& tool, const ToolArguments& arguments);
  ~ToolWindow() { Close(); }
  ToolWindow(const ToolWindow&) = delete;
  ToolWindow& operator=(const ToolWindow&) = delete;

  // Looks, without waiting, at what the tool has said and whether it has ended, reading its end
  // as ReadToolRun does.
  State Check();
  // Writes `line` and a line feed to the tool's standard input (zenity --progress reads it).
  void Tell(const std::string& line);
  // Whether it has ended, as the last Check saw.
  bool ended() const { return ended_; }
  // What it wrote on standard output so far.
  const std::string& output() const { return output_; }
  // `process`, which the tool left its window to outside its process group (kdialog's helper),
  // is ended with the tool, by Close and by EndDialogTools.
  void EndWithIt(pid_t process);
  bool ends_another() const { return other_ > 0; }
  void Close();

 private:
  void Read();

  const DialogTool* tool_ = nullptr;
  pid_t child_ = -1;
  pid_t other_ = -1;  // the process EndWithIt names
  // Once the tool has ended, it is left unreaped until Close: its process number, which is also
  // its group's, is taken by nothing else meanwhile.
  bool ended_ = false;
  ToolEnd end_;
  UniqueFd in_, out_, err_;
  std::string output_, error_;
};

}  // namespace quillbax

#endif  // QUILLBAX_LINUX_DESKTOP_DIALOG_TOOL_H_
