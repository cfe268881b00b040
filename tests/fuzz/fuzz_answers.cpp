// Fuzzes the reading of a program's output as a stream of answers: a
// set-up, then turns of 24 pieces on a board of 120 nodes. Any bytes give
// answers that name each piece of the side once at most, draw within the
// limits on nodes of the board in colours of the palette, keep what they
// have not read small, and come out the same whether the stream arrives in
// one write or in many.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "player/protocol.h"
#include "state/game_state.h"

namespace {

constexpr int kPieces = 24;
constexpr int kNodes = 120;

struct Answer {
  player::Fault fault = player::Fault::kNone;
  bool complete = false;
  std::vector<int> orders;  // piece * 8 + direction
  std::vector<player::Drawing> drawings;
};

// Drawings as an answer may hold them.
void checkDrawings(const std::vector<player::Drawing>& drawings) {
  int shapes = 0, notes = 0;
  for (const player::Drawing& d : drawings) {
    if (d.kind == player::DrawingKind::kNote) {
      ++notes;
      if (d.text.empty() || d.text.size() > player::kMostNoteChars || d.text.back() == ' ') {
        __builtin_trap();
      }
      for (char c : d.text) {
        if (c < 0x20 || c > 0x7e) __builtin_trap();
      }
    } else {
      ++shapes;
      if (d.from < 0 || d.from >= kNodes || d.to < 0 || d.to >= kNodes || d.colour < 0 ||
          d.colour >= player::kPaletteSize) {
        __builtin_trap();
      }
    }
  }
  if (shapes > player::kMostShapes || notes > player::kMostNotes) __builtin_trap();
}

// The answers to as many questions as the stream answers, the stream
// handed over `cut` bytes at a time.
std::vector<Answer> answersOf(const std::string& stream, std::size_t cut) {
  std::vector<Answer> answers;
  std::string unread;
  std::size_t written = 0;
  for (int question = 0;; ++question) {
    player::AnswerReader reader;
    player::beginAnswer(reader, question == 0, kPieces);
    for (;;) {
      player::takeAnswerLines(reader, unread);
      // Read only while the answer is not whole: what waits stays small.
      if (cut < stream.size() && unread.size() > player::kMostAnswerBytes + cut) __builtin_trap();
      if (reader.complete || reader.fault != player::Fault::kNone || written == stream.size()) {
        break;
      }
      unread += stream.substr(written, cut);
      written = std::min(stream.size(), written + cut);
    }
    Answer a;
    a.fault = reader.fault;
    a.complete = reader.complete;
    std::vector<char> named(kPieces, 0);
    for (const armies::Order& o : reader.orders) {
      if (o.piece < 0 || o.piece >= kPieces || named[o.piece] != 0 || o.direction < 1 ||
          o.direction > 4) {
        __builtin_trap();
      }
      named[o.piece] = 1;
      a.orders.push_back(o.piece * 8 + o.direction);
    }
    checkDrawings(reader.drawings.drawings);
    a.drawings = reader.drawings.drawings;
    answers.push_back(a);
    if (!reader.complete) return answers;
  }
}

bool same(const std::vector<Answer>& a, const std::vector<Answer>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].fault != b[i].fault || a[i].complete != b[i].complete || a[i].orders != b[i].orders ||
        !(a[i].drawings == b[i].drawings)) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  game::setNodeCount(kNodes);
  // The first byte says how the stream is cut into writes.
  const std::size_t cut = 1 + data[0] % 97;
  const std::string stream(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (!same(answersOf(stream, stream.size() + 1), answersOf(stream, cut))) __builtin_trap();
  return 0;
}
