#ifndef QUILLBAX_PLATFORM_SIGNALS_HELD_POSIX_H_
#define QUILLBAX_PLATFORM_SIGNALS_HELD_POSIX_H_

#include <signal.h>

namespace quillbax {

// While one of these lives, the signals by which a person or the session ends a program
// (SIGINT from Ctrl-C, SIGTERM, SIGHUP from a closed terminal, SIGQUIT) wait: one that arrives
// meanwhile is held pending. The thread's signal mask is put back as it was when this ends, and
// a signal held meanwhile acts then, as it would have acted on arrival.
class TerminatingSignalsHeld {
 public:
  TerminatingSignalsHeld();
  TerminatingSignalsHeld(const TerminatingSignalsHeld&) = delete;
  TerminatingSignalsHeld& operator=(const TerminatingSignalsHeld&) = delete;
  ~TerminatingSignalsHeld();

 private:
  sigset_t previous_;
};

}  // namespace quillbax

#endif  // QUILLBAX_PLATFORM_SIGNALS_HELD_POSIX_H_
