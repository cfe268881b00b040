// Claims the display named by $DISPLAY as the game does, says on stdout how
// that went, then keeps whatever it holds until it is ended: the claimant the
// one-copy test runs two at a time. Its first look at the claim's owner
// stops until SIGUSR1 comes, so that the test can let another claimant in
// just there, as a busy machine may.
#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "platform/one_copy.h"

namespace {

sigset_t goOn;

void say(const char* what) {
  std::printf("%s\n", what);
  std::fflush(stdout);
}

}  // namespace

// Linked in place of Xlib's own (-Wl,--wrap), which it calls.
extern "C" Window __real_XGetSelectionOwner(Display* display, Atom selection);
extern "C" Window __wrap_XGetSelectionOwner(Display* display, Atom selection) {
  static bool stopped = false;
  const Window owner = __real_XGetSelectionOwner(display, selection);
  if (!stopped) {
    stopped = true;
    say(owner == None ? "saw it free" : "saw it taken");
    int signal = 0;
    sigwait(&goOn, &signal);
  }
  return owner;
}

int main() {
  sigemptyset(&goOn);
  sigaddset(&goOn, SIGUSR1);
  sigprocmask(SIG_BLOCK, &goOn, nullptr);
  say("claiming");
  switch (platform::claimDisplay(nullptr)) {
    case platform::DisplayClaim::kClaimed:
      say("claimed");
      break;
    case platform::DisplayClaim::kTakenByAnother:
      say("taken");
      break;
    case platform::DisplayClaim::kNoDisplay:
      say("no display");
      break;
  }
  for (;;) pause();
}
