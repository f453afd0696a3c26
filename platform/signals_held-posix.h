#ifndef QUILLBAX_PLATFORM_SIGNALS_HELD_POSIX_H_
#define QUILLBAX_PLATFORM_SIGNALS_HELD_POSIX_H_

#include <signal.h>

namespace quillbax {

// While one of these lives, the signals by which a person or the session ends a program
// (SIGINT from Ctrl-C, SIGTERM, SIGHUP from a closed terminal, SIGQUIT) or stops it (SIGTSTP
// from Ctrl-Z, SIGTTIN and SIGTTOU at a background process's use of its terminal) wait: one
// that arrives meanwhile is held pending. The thread's signal mask is put back as it was when
// this ends, and a signal held meanwhile acts then, as it would have acted on arrival: the
// program ends, or stops until SIGCONT and then goes on. SIGSTOP and SIGKILL cannot be held;
// nothing can keep them from cutting what this guards.
class SignalsHeld {
 public:
  SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
  ~SignalsHeld();

 private:
  sigset_t previous_;
};

}  // namespace quillbax

#endif  // QUILLBAX_PLATFORM_SIGNALS_HELD_POSIX_H_
