// The faults' words, in one table read both ways.
#include "player/fault.h"

#include <cstring>

namespace player {

namespace {

// Each word's position is its Fault value, so the order must follow the enum; the static_assert
// checks only the count.
constexpr const char* kFaultWords[] = {
    "none",    "exit",     "signal", "timeout", "noread",    "closed",
    "badline", "notyours", "twice",  "flood",   "outofturn",
};
constexpr int kFaultCount = sizeof kFaultWords / sizeof kFaultWords[0];
static_assert(kFaultCount == static_cast<int>(Fault::kOutOfTurn) + 1, "a word for every fault");

}  // namespace

const char* faultWord(Fault fault) { return kFaultWords[static_cast<int>(fault)]; }

Fault faultOfWord(const char* word) {
  // The search starts past "none", so that word and any unknown word both give kNone.
  for (int i = 1; i < kFaultCount; ++i) {
    if (std::strcmp(word, kFaultWords[i]) == 0) return static_cast<Fault>(i);
  }
  return Fault::kNone;
}

}  // namespace player
