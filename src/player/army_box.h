// A box for a program of a stranger's, made by bubblewrap (bwrap): no
// network, a read-only view of the system, its own folder read-only, a
// private empty /tmp, no home folder and no other folder of the user's, no
// descriptor but its pipes, its own PID namespace (so that nothing of it
// outlives its box), its environment cleared, and a limit on its processes
// (the memory limit is the engine's, as unboxed). Run by root, the box
// runs the program as nobody.
#pragma once

#include <string>
#include <vector>

#include "armies/armies.h"

namespace player {

// The most processes and threads a boxed program may have at once.
constexpr int kBoxProcesses = 256;

// The user a box made by root runs its program as.
constexpr unsigned kBoxUser = 65534;

// What a program in a box runs, from what it would run unboxed: `run`, the
// path of its program then its argv (the program's name as given, its
// first word), or sh's. It starts in `folder`, bound read-only, with the
// program's own folder when that is not the system's; a program named
// without a slash is looked for on the box's PATH.
std::vector<std::string> boxedInvocation(std::vector<std::string> run, const std::string& folder,
                                         armies::Side side);

// Whether this process must give its rights up before it makes a box:
// root of the machine, which the box's process limit does not bind.
bool boxNeedsAnotherUser();

// Gives root's rights up for kBoxUser, in a child before it runs bwrap;
// system calls only. False when that cannot be done.
bool becomeBoxUser();

// Why a box cannot be made here, in one line (bwrap missing, or its own
// words on why it failed); empty when one can. It tries to make one.
std::string boxProblem();

}  // namespace player
