// The game's own trace (velmora --trace FILE): for every match the game
// plays, the lines velmora-sim --trace prints for it, written as the match is
// played, so that a match watched in 3D can be held against the simulator's.
// A match left while its winning turn is still being played (the game lets
// Enter start the next one at once) gets no line for that turn: its result
// names the winner, counts the turn, and ends in " cut".
#pragma once

#include "match/trace_file.h"

namespace game {

// Opens the trace where `path` leads (see match/trace_file.h): a file is
// emptied unless another copy of the game holds it, a descriptor of the
// shell's written as it stands, a FIFO only when a program reads it.
TraceOpening openGameTrace(const char* path);

// Whether a trace has been opened.
bool traceIsOpen();

// Once a frame, after the frame's steps: the set-up line of a new match, the
// lines of a turn that has just ended, the result of a match that has. Does
// nothing without a trace.
void traceFrame();

// At the end of the game: the result of a match left unfinished, and the
// file closed. False when the trace could not be written whole (said on
// stderr when it happened).
bool closeGameTrace();

}  // namespace game
