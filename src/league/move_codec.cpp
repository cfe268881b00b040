// The answers' bytes: a first byte for the packing (0 as they are, 1
// deflated, then their length before), then per answer
//   turn - previous turn, moves * 16 + fault, drawings,
//   per move: piece * 4 + direction - 1,
//   per drawing: its kind, then a mark's node and colour, an arrow's two
//   nodes and colour, or a note's length and characters,
// each number an unsigned LEB128 one.
#include "league/move_codec.h"

#include <zlib.h>

#include <cstdint>

namespace league {

namespace {

// The first byte names the packing; decodeAnswers refuses a record whose first byte is neither of
// these two.
constexpr unsigned char kPlain = 0;
constexpr unsigned char kDeflated = 1;
// No match's answers come near this; a larger length is a damaged record.
constexpr std::uint64_t kMostBytes = 64u << 20;

// Writes v as unsigned LEB128, seven bits at a time from the lowest, with the high bit set on
// every byte but the last; 300, for example, becomes 0xAC 0x02.
void putNumber(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    out += static_cast<char>(0x80 | (v & 0x7f));
    v >>= 7;
  }
  out += static_cast<char>(v);
}

// Reads one LEB128 number starting at `at` and leaves `at` just past it. It gives up after nine
// bytes (63 bits), and returns false when the input ends before a byte without the high bit.
bool takeNumber(const std::string& in, std::size_t& at, std::uint64_t* v) {
  *v = 0;
  for (int shift = 0; shift < 63 && at < in.size(); shift += 7) {
    const auto byte = static_cast<unsigned char>(in[at++]);
    *v |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) return true;
  }
  return false;
}

}  // namespace

std::string encodeAnswers(const Answers& answers) {
  std::string plain;
  // Each turn is stored as its distance from the one before, starting from 0, so turns 3 and 5 are
  // written as 3 and 2. The decoder refuses a distance of 0, so turns must rise strictly and start
  // above 0.
  long long previous = 0;
  for (const auto& [turn, answer] : answers) {
    putNumber(plain, static_cast<std::uint64_t>(turn - previous));
    previous = turn;
    // The fault sits in the low four bits beside the move count; 2 moves with fault 1 give 2 * 16
    // + 1 = 33.
    putNumber(plain, answer.orders.size() * 16 + static_cast<std::uint64_t>(answer.fault));
    putNumber(plain, answer.drawings.size());
    for (const armies::Order& o : answer.orders) {
      // Directions count from 1, so piece 5 going in direction 3 is written as 5 * 4 + 2 = 22; the
      // decoder adds the 1 back.
      putNumber(plain, static_cast<std::uint64_t>(o.piece) * 4 + (o.direction - 1));
    }
    for (const player::Drawing& d : answer.drawings) {
      putNumber(plain, static_cast<std::uint64_t>(d.kind));
      if (d.kind == player::DrawingKind::kNote) {
        putNumber(plain, d.text.size());
        plain += d.text;
        continue;
      }
      putNumber(plain, static_cast<std::uint64_t>(d.from));
      // Only an arrow stores a second node; a mark decodes with `to` left as 0.
      if (d.kind == player::DrawingKind::kArrow) putNumber(plain, static_cast<std::uint64_t>(d.to));
      putNumber(plain, static_cast<std::uint64_t>(d.colour));
    }
  }
  uLongf size = compressBound(plain.size());
  std::string deflated(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(deflated.data()), &size,
                reinterpret_cast<const Bytef*>(plain.data()), plain.size(), 9) == Z_OK) {
    std::string packed(1, static_cast<char>(kDeflated));
    putNumber(packed, plain.size());
    // The deflated form is kept only when its tag, length and bytes together come out shorter than
    // the tag and the plain bytes.
    if (packed.size() + size < plain.size() + 1) return packed + deflated.substr(0, size);
  }
  return std::string(1, static_cast<char>(kPlain)) + plain;
}

bool decodeAnswers(const std::string& bytes, Answers* answers) {
  answers->clear();
  if (bytes.empty()) return false;
  std::string plain;
  std::size_t at = 1;
  if (static_cast<unsigned char>(bytes[0]) == kDeflated) {
    std::uint64_t length = 0;
    // The length is checked before it sizes the buffer, so a damaged record cannot ask for a huge
    // allocation.
    if (!takeNumber(bytes, at, &length) || length > kMostBytes) return false;
    plain.resize(length);
    uLongf size = length;
    if (uncompress(reinterpret_cast<Bytef*>(plain.data()), &size,
                   reinterpret_cast<const Bytef*>(bytes.data() + at), bytes.size() - at) != Z_OK ||
        size != length) {
      return false;
    }
    // The inflated bytes carry no tag byte, so reading starts at 0; a plain record instead keeps
    // `at` at 1 to skip its tag.
    at = 0;
  } else if (static_cast<unsigned char>(bytes[0]) == kPlain) {
    plain = bytes;
  } else {
    return false;
  }
  long long turn = 0;
  while (at < plain.size()) {
    std::uint64_t step = 0;
    std::uint64_t head = 0;
    std::uint64_t drawings = 0;
    // Every move and every drawing takes at least one byte, so a count larger than the bytes left
    // cannot be real. Refusing it here stops a damaged count from driving a long loop.
    if (!takeNumber(plain, at, &step) || !takeNumber(plain, at, &head) ||
        !takeNumber(plain, at, &drawings) || drawings > plain.size() - at || step == 0 ||
        step > (1u << 30) || (head & 15) > static_cast<std::uint64_t>(player::Fault::kOutOfTurn)) {
      return false;
    }
    turn += static_cast<long long>(step);
    game::ProgramTurn answer;
    answer.fault = static_cast<player::Fault>(head & 15);
    const std::uint64_t moves = head / 16;
    if (moves > plain.size() - at) return false;
    for (std::uint64_t i = 0; i < moves; ++i) {
      std::uint64_t move = 0;
      if (!takeNumber(plain, at, &move) || move / 4 > 1000) return false;
      answer.orders.push_back(
          {static_cast<int>(move / 4), static_cast<board::Direction>(move % 4 + 1)});
    }
    for (std::uint64_t i = 0; i < drawings; ++i) {
      std::uint64_t kind = 0;
      player::Drawing d;
      // Only kinds 1 to 3 exist; kind 3 is taken as the note, which reads a length and characters
      // instead of nodes.
      if (!takeNumber(plain, at, &kind) || kind < 1 || kind > 3) return false;
      d.kind = static_cast<player::DrawingKind>(kind);
      std::uint64_t a = 0;
      std::uint64_t b = 0;
      std::uint64_t c = 0;
      if (d.kind == player::DrawingKind::kNote) {
        if (!takeNumber(plain, at, &a) || a > plain.size() - at || a > 1000) return false;
        d.text = plain.substr(at, a);
        at += a;
      } else {
        const bool arrow = d.kind == player::DrawingKind::kArrow;
        if (!takeNumber(plain, at, &a) || (arrow && !takeNumber(plain, at, &b)) ||
            !takeNumber(plain, at, &c) || a > 1000 || b > 1000 ||
            c >= static_cast<std::uint64_t>(player::kPaletteSize)) {
          return false;
        }
        d.from = static_cast<int>(a);
        d.to = static_cast<int>(b);
        d.colour = static_cast<int>(c);
      }
      answer.drawings.push_back(std::move(d));
    }
    answers->emplace_back(turn, std::move(answer));
  }
  return true;
}

}  // namespace league
