// What a league keeps of a match's program turns, compactly: each answer's
// turn (from the one before), its moves or its forfeit and its drawings, in
// variable-length numbers, then deflated. About a byte a move before
// deflating.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "match/army_book.h"

namespace league {

using Answers = std::vector<std::pair<long long, game::ProgramTurn>>;

std::string encodeAnswers(const Answers& answers);

// The reverse; false for bytes that are not such answers.
bool decodeAnswers(const std::string& bytes, Answers* answers);

}  // namespace league
