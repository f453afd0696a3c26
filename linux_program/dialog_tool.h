#ifndef QUILLBAX_LINUX_PROGRAM_DIALOG_TOOL_H_
#define QUILLBAX_LINUX_PROGRAM_DIALOG_TOOL_H_

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handles-posix.h"

namespace quillbax {

// How a dialog tool run ended, as far as the player is concerned.
struct ToolRun {
  enum class Ending {
    kNotShown,  // not installed, could not open its window, or failed before showing anything
    kClosed,    // shown, then closed without an answer: Esc, the close box, Cancel, or killed
    kAnswered,  // shown and answered: OK, or a choice (the tool's standard output has it)
  };
  Ending ending = Ending::kNotShown;
  int status = 0;      // its exit status, when it exited
  std::string output;  // what it wrote on standard output (at most 64 KiB)
};

// Runs a dialog tool (`arguments[0]` looked up in PATH, no shell), with default signal
// dispositions and an empty signal mask whatever this process has (but for the C library's own
// two real-time signals, which glibc's posix_spawn leaves ignored and every glibc program takes
// over as it starts), and waits for it. These
// tools exit with 0 for an answer and 1 both for "closed" and for "could not open a window";
// the two are told apart by what the tool says on standard error then (zenity 3 "cannot open
// display", zenity 4 "Failed to open display", xmessage "Can't open display", kdialog on Qt 5
// and Qt 6 "could not connect to display"). A tool that dies of a signal was
// showing its window unless it said so first: killed while shown, it counts as closed, so the
// same question is never put twice. `answers` are the other exit statuses that mean an answer
// (xmessage's buttons); any other status means the tool failed: not shown. The tool's standard
// error, unless it only said it found no display, is passed on to this process's.
ToolRun RunDialogTool(const std::vector<std::string>& arguments,
                      const std::vector<int>& answers = {});

// Whether a tool's standard error says it could not open its window.
bool SaysNoDisplay(std::string_view standard_error);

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
  explicit ToolWindow(const std::vector<std::string>& arguments);
  ~ToolWindow() { Close(); }
  ToolWindow(const ToolWindow&) = delete;
  ToolWindow& operator=(const ToolWindow&) = delete;

  // Looks, without waiting, at what the tool has said and whether it has ended.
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

  pid_t child_ = -1;
  pid_t other_ = -1;  // the process EndWithIt names
  // Once the tool has ended, it is left unreaped until Close: its process number, which is also
  // its group's, is taken by nothing else meanwhile.
  bool ended_ = false;
  bool exited_ = false;  // it exited (else a signal ended it), with
  int exit_status_ = 0;  // this status
  UniqueFd in_, out_, err_;
  std::string output_, error_;
};

}  // namespace quillbax

#endif  // QUILLBAX_LINUX_PROGRAM_DIALOG_TOOL_H_
