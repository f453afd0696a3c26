#include "platform/signals_held-posix.h"

#include <pthread.h>

#include <initializer_list>

namespace quillbax {

TerminatingSignalsHeld::TerminatingSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, signal);
  // It fails only for a bad argument; the mask is then left as it was.
  if (pthread_sigmask(SIG_BLOCK, &held, &previous_) != 0)
    pthread_sigmask(SIG_BLOCK, nullptr, &previous_);
}

TerminatingSignalsHeld::~TerminatingSignalsHeld() {
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace quillbax
