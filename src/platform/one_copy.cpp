// The claim is the selection VELMORA_GAME of the display. Looking for its
// owner and then taking it are two requests, and two copies started together
// could both look before either took it; so the copy holds the server, which
// then serves no other client, from its look until it has taken it.
#include "platform/one_copy.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace platform {

namespace {

constexpr const char* kSelection = "VELMORA_GAME";

// Open for the rest of the process: closing it would give the claim up.
Display* gClaimConnection = nullptr;

// At exit, however the game ends by exit(), so that no connection is left
// for leak checkers to find; the server drops the claim with it.
void releaseClaim() {
  if (gClaimConnection == nullptr) return;
  XCloseDisplay(gClaimConnection);
  gClaimConnection = nullptr;
}

}  // namespace

DisplayClaim claimDisplay(const char* displayName) {
  Display* display = XOpenDisplay(displayName);
  if (display == nullptr) return DisplayClaim::kNoDisplay;
  const Atom selection = XInternAtom(display, kSelection, False);
  const Window owner =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  // The look waits for its reply, so the grab is in force before it. The
  // ungrab must reach the server at once: the game goes on to open its window
  // on a connection of its own, which a grab left in force would stall.
  XGrabServer(display);
  const bool free = XGetSelectionOwner(display, selection) == None;
  if (free) XSetSelectionOwner(display, selection, owner, CurrentTime);
  XUngrabServer(display);
  XSync(display, False);
  if (!free) {
    XCloseDisplay(display);
    return DisplayClaim::kTakenByAnother;
  }
  gClaimConnection = display;
  std::atexit(releaseClaim);
  return DisplayClaim::kClaimed;
}

bool keyboardHeldByAnother(const char* displayName) {
  Display* display = XOpenDisplay(displayName);
  if (display == nullptr) return false;
  const bool held = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync,
                                  GrabModeAsync, CurrentTime) == AlreadyGrabbed;
  XUngrabKeyboard(display, CurrentTime);
  XCloseDisplay(display);
  return held;
}

}  // namespace platform
