#include "platform/signals_held-posix.h"

#include <pthread.h>

#include <initializer_list>

namespace quillbax {

SignalsHeld::SignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU})
    sigaddset(&held, signal);
  // It fails only for a bad argument; the mask is then left as it was.
  if (pthread_sigmask(SIG_BLOCK, &held, &previous_) != 0)
    pthread_sigmask(SIG_BLOCK, nullptr, &previous_);
}

SignalsHeld::~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace quillbax
