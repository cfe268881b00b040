// The book of the match in play, one entry per turn, kept until the next
// match is set up.
#include "match/army_book.h"

#include <optional>

namespace game {

namespace {

std::vector<std::optional<ProgramTurn>> gBook;  // gBook[turn]

}  // namespace

void beginArmyBook() { gBook.clear(); }

void bookProgramTurn(long long turn, const ProgramTurn& answer) {
  const auto at = static_cast<std::size_t>(turn);
  if (gBook.size() <= at) gBook.resize(at + 1);
  gBook[at] = answer;
}

const ProgramTurn* bookedProgramTurn(long long turn) {
  const auto at = static_cast<std::size_t>(turn);
  return turn >= 0 && at < gBook.size() && gBook[at].has_value() ? &*gBook[at] : nullptr;
}

}  // namespace game
