#include "app/QuitSignals.h"

#include <SDL.h>
#include <signal.h>

#include <initializer_list>

namespace inkfly {

namespace {

volatile sig_atomic_t quitSignalled = 0;

void noteQuitSignal(int) { quitSignalled = 1; }

}  // namespace

void catchQuitSignals() {
  struct sigaction action {};
  action.sa_handler = noteQuitSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART: a signal never fails a read or a write of the game's files half-way.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

void ignoreWriteSignals() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int signal : {SIGXFSZ, SIGPIPE}) sigaction(signal, &ignore, nullptr);
}

void postQuitOnSignal() {
  if (quitSignalled == 0) return;
  quitSignalled = 0;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

}  // namespace inkfly
