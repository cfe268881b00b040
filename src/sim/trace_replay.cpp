// A trace played again, a match at a time, as it is read. Each match's first
// lines are read only as data (its name, node count and players, every value
// checked before anything is set up by it); the match is then set up by its
// name and played turn by turn, each program turn's answer taken from the
// trace's line for that very turn, and the lines the turn makes are held
// against the trace's next lines at once. So nothing is read ahead but a
// line or two, nothing is sized by a number the trace gives, and a trace is
// refused at its first line that differs, without playing on.
#include "sim/trace_replay.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>

#include "armies/armies.h"
#include "armies/sides.h"
#include "match/army_book.h"
#include "match/army_players.h"
#include "match/frame_logic.h"
#include "match/match_control.h"
#include "player/drawings.h"
#include "player/fault.h"
#include "player/protocol.h"
#include "player/whole_io.h"
#include "sim/sim_local.h"
#include "sim/trace_reader.h"
#include "state/frontend.h"
#include "state/game_state.h"

namespace game {

using player::readAll;
using player::writeAll;

namespace {

// A match of the trace that agrees with its replay.
struct AgreedMatch {
  ReplayedMatch match;  // its answers only where they are kept
  MatchRecord record;
  std::string complaint;
  std::string lines;  // its lines, where they are kept
};

struct TraceCheck {
  TraceReader reader;
  std::string program;  // the program reading the trace, as messages name it
  bool keepLines = false;
  bool keepAnswers = false;
  std::string problem;  // the first line that differs, or why the trace cannot be read
  SimTally tally;
  std::string summary;  // the trace's summary lines, once they agree
};

bool startsWith(const std::string& text, const char* word) { return text.rfind(word, 0) == 0; }

std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// A whole number from 0 to `most`, in plain digits.
bool readNumber(const std::string& text, long long most, long long* value) {
  if (text.empty() || text.size() > 12) return false;
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > most) return false;
  *value = v;
  return true;
}

// The value of `key=` among the words, or empty.
std::string valueOf(const std::vector<std::string>& words, const std::string& key) {
  for (const std::string& w : words) {
    if (w.rfind(key + "=", 0) == 0) return w.substr(key.size() + 1);
  }
  return "";
}

bool validNodeCount(long long n) { return n >= 120 && n <= 510 && n % 15 == 0; }

std::string at(const TraceCheck& c, long long line) {
  return c.reader.path + ":" + std::to_string(line) + ": ";
}

// Fails the check: with `why`, or with what stopped the reading.
bool refuse(TraceCheck& c, const std::string& why) {
  c.problem = !c.reader.problem.empty() ? c.reader.problem : why;
  return false;
}

// Where the trace's line and the match's part, said.
std::string difference(const TraceCheck& c, const TraceLine& t, const std::string& made) {
  const std::size_t part = whereLinesPart(t.text, made);
  const std::size_t from = part > 24 ? part - 24 : 0;
  const std::string character = std::to_string(part + 1);
  const char* ends = t.unended ? "the trace ends in the middle of its line: " : "";
  if (part == t.text.size() && part == made.size()) {
    return at(c, t.number) + "the trace's last line stops short of its newline";
  }
  if (part == t.text.size()) {
    return at(c, t.number) + ends + shownText(t.text, from) + " stops at character " + character +
           ", where the match's line goes on: " + shownText(made, from);
  }
  return at(c, t.number) + ends + shownText(t.text, from) + " differs from the match's " +
         shownText(made, from) + (part > 0 ? " from character " + character : "");
}

// Holds each line of `made` against the trace's next line, taking it.
bool expectLines(TraceCheck& c, const std::string& made, AgreedMatch* into) {
  std::size_t start = 0;
  while (start < made.size()) {
    const std::size_t end = made.find('\n', start);
    const std::string line = made.substr(start, end - start);
    start = end == std::string::npos ? made.size() : end + 1;
    TraceLine t;
    if (!takeTraceLine(c.reader, &t)) {
      return refuse(c, at(c, c.reader.lines + 1) + "the trace ends where the match goes on with " +
                           shownText(line));
    }
    if (t.text != line || t.unended) return refuse(c, difference(c, t, line));
    if (into != nullptr && c.keepLines) into->lines += line + "\n";
  }
  return true;
}

// "moves 7 PIRAMIDES 3R 12D" or "forfeit 7 PIRAMIDES timeout": the answer
// of `side` for `turn`, read only when the line is that very turn's.
bool readAnswer(const std::string& line, long long turn, armies::Side side, int pieces,
                ProgramTurn* answer) {
  const std::vector<std::string> words = wordsOf(line);
  long long told = 0;
  if (words.size() < 3 || (words[0] != "moves" && words[0] != "forfeit") ||
      !readNumber(words[1], turn, &told) || told != turn ||
      words[2] != (side == armies::Piramides ? "PIRAMIDES" : "ESFERAS")) {
    return false;
  }
  if (words[0] == "forfeit") {
    answer->fault =
        words.size() == 4 ? player::faultOfWord(words[3].c_str()) : player::Fault::kNone;
    return answer->fault != player::Fault::kNone;
  }
  std::vector<char> named(static_cast<std::size_t>(pieces), 0);
  for (std::size_t i = 3; i < words.size(); ++i) {
    const std::string& move = words[i];
    const char* letters = "LRUD";
    const char* letter = move.size() >= 2 ? std::strchr(letters, move.back()) : nullptr;
    long long piece = 0;
    if (letter == nullptr || *letter == '\0' ||
        !readNumber(move.substr(0, move.size() - 1), pieces - 1, &piece) ||
        named[static_cast<std::size_t>(piece)] != 0) {
      return false;
    }
    named[static_cast<std::size_t>(piece)] = 1;
    answer->orders.push_back(
        {static_cast<int>(piece), static_cast<board::Direction>(letter - letters + 1)});
  }
  return true;
}

// The drawings of a program's turn, in the lines after its moves line:
// "mark 7 ESFERAS 45 yellow", "arrow 7 ESFERAS 3 40 cyan", "note 7 ESFERAS
// the text", read as the program's own lines were and no more than an
// answer may draw. The first line that is none stops them: the lines the
// turn makes from them are then held against the trace's.
void readTracedDrawings(TraceCheck& c, long long turn, armies::Side side, ProgramTurn* answer) {
  player::DrawingReader drawn;
  player::beginDrawings(drawn, nodeCount());
  const std::string whose = " " + std::to_string(turn) + " " +
                            (side == armies::Piramides ? "PIRAMIDES" : "ESFERAS") + " ";
  const std::size_t most = player::kMostShapes + player::kMostNotes;
  for (std::size_t depth = 1; depth <= most; ++depth) {
    const TraceLine* line = peekTraceLine(c.reader, depth);
    if (line == nullptr || line->unended) break;
    const std::string_view text = line->text;
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos || !player::isDrawingWord(text.substr(0, space)) ||
        text.compare(space, whose.size(), whose) != 0 ||
        !player::readDrawing(drawn, text.substr(0, space), text.substr(space + whose.size()))) {
      break;
    }
  }
  answer->drawings = std::move(drawn.drawings);
}

// A match's first line and its players line, read as data: what its set-up
// needs, every value checked.
bool readMatchHead(TraceCheck& c, ReplayedMatch* m) {
  const TraceLine* first = peekTraceLine(c.reader);
  if (first == nullptr) return refuse(c, "");
  const std::vector<std::string> words = wordsOf(first->text);
  long long nodes = 0;
  if (words.empty() || words[0] != "match" || words.size() < 2 ||
      !readNumber(words[1], 1LL << 40, &m->number) ||
      !readNumber(valueOf(words, "nodes"), 510, &nodes) || !validNodeCount(nodes) ||
      !parseMatchName(valueOf(words, "name").c_str(), &m->name)) {
    return refuse(c,
                  at(c, first->number) + shownText(first->text) + " is not a match's first line");
  }
  m->nodes = static_cast<int>(nodes);
  const TraceLine* players = peekTraceLine(c.reader, 1);
  if (players == nullptr || !startsWith(players->text, "players ")) {
    return c.reader.problem.empty() || refuse(c, "");
  }
  const std::vector<std::string> said = wordsOf(players->text);
  const std::string protocol = valueOf(said, "protocol");
  if (protocol != std::to_string(player::kProtocolVersion)) {
    return refuse(c, at(c, players->number) + "protocol " + shownText(protocol) +
                         " is not the one this " + c.program + " reads (" +
                         std::to_string(player::kProtocolVersion) + ")");
  }
  const std::string sides[2] = {valueOf(said, "piramides"), valueOf(said, "esferas")};
  for (int s = 0; s < 2; ++s) {
    if (sides[s] != "program" && sides[s] != "builtin") {
      return refuse(c,
                    at(c, players->number) + shownText(players->text) + " is not a players line");
    }
    m->programs[s] = sides[s] == "program";
  }
  return true;
}

// The answer of the program whose turn comes, from the trace's next line,
// which must be that very turn's moves or forfeit. A turn left out of the
// trace (" cut") has none.
bool bookTracedAnswer(TraceCheck& c, AgreedMatch& agreed, bool cut) {
  const long long turn = turnsPlayed() + 1;
  const armies::Side side = armies::sideToMove();
  ProgramTurn answer;
  if (!cut) {
    const TraceLine* next = peekTraceLine(c.reader);
    if (next == nullptr) {
      return refuse(
          c, at(c, c.reader.lines + 1) + "the trace ends where the match goes on with the " +
                 player::sideWord(side) + " program's answer for turn " + std::to_string(turn));
    }
    const std::string whose = std::string("the ") + player::sideWord(side) +
                              " program's answer for turn " + std::to_string(turn);
    if (next->unended) {
      const std::size_t size = next->text.size();
      return refuse(c, at(c, next->number) + "the trace ends in the middle of " + whose + ": " +
                           shownText(next->text, size > 60 ? size - 60 : 0));
    }
    if (!readAnswer(next->text, turn, side, static_cast<int>(armies::army(side).size()), &answer)) {
      return refuse(c, at(c, next->number) + shownText(next->text) + " is not " + whose);
    }
    if (answer.fault == player::Fault::kNone) readTracedDrawings(c, turn, side, &answer);
  }
  bookProgramTurn(turn, answer);
  if (c.keepAnswers) agreed.match.answers.emplace_back(turn, answer);
  return true;
}

// Plays the match whose first line is next, holding its lines against the
// trace's as they come. True when they all agree.
bool replayMatch(TraceCheck& c, AgreedMatch& agreed) {
  ReplayedMatch& m = agreed.match;
  if (!readMatchHead(c, &m)) return false;
  SimOptions o;
  o.nodes = m.nodes;
  o.named = true;
  o.match = m.name;
  o.armies.replay = true;
  o.armies.replayed[0] = m.programs[0];
  o.armies.replayed[1] = m.programs[1];
  prepareSimulation(o);
  setReplayedAnswers({});
  startMatch();
  MatchRecord& record = agreed.record;
  record = recordMatchSetUp(m.number);
  if (!expectLines(c, matchStartLines(record), &agreed)) return false;
  for (;;) {
    // The trace ends the match here: undecided, or left in a turn that
    // won it, whose lines it has not (" cut").
    const TraceLine* next = peekTraceLine(c.reader);
    if (next != nullptr && startsWith(next->text, "result ")) {
      if (next->text.size() > 4 && next->text.compare(next->text.size() - 4, 4, " cut") == 0) {
        AgreedMatch unkept;
        if (armies::playedByProgram(armies::sideToMove())) bookTracedAnswer(c, unkept, true);
        playTurn();
        ++record.turns;
        record.cut = true;
      }
      break;
    }
    if (armies::playedByProgram(armies::sideToMove()) && !bookTracedAnswer(c, agreed, false)) {
      return false;
    }
    playTurn();
    ++record.turns;
    if (!expectLines(c, turnLines(record.turns), &agreed)) return false;
    if (winnerOfPhase(gamePhase()) != 0) break;
    pressEnter();
  }
  record.winner = winnerOfPhase(gamePhase());
  recordAlivePieces(record);
  recordForfeit(record);
  if (record.forfeitSide != 0) agreed.complaint = forfeitComplaint();
  endArmyPrograms(record.winner);
  return expectLines(c, matchEndLine(record), &agreed);
}

// The summary's lines, after the last match: the tally's, and nothing after.
bool checkSummary(TraceCheck& c) {
  char* block = nullptr;
  std::size_t size = 0;
  std::FILE* memory = open_memstream(&block, &size);
  TraceOutput into{memory};
  writeSummary(into, c.tally);
  std::fclose(memory);
  c.summary.assign(block, size);
  std::free(block);
  if (!expectLines(c, c.summary, nullptr)) return false;
  TraceLine extra;
  if (takeTraceLine(c.reader, &extra)) {
    return refuse(c, at(c, extra.number) + "the summary has ended; the trace goes on with " +
                         shownText(extra.text));
  }
  if (!c.reader.problem.empty()) return refuse(c, "");
  return true;
}

// Reads the whole trace, each match that agrees handed to `agreed` (which
// may stop the reading by returning false). Empty, or the first line that
// differs or why the trace cannot be read.
std::string checkTrace(TraceCheck& c, const std::function<bool(AgreedMatch&)>& agreed) {
  for (long long matches = 0;; ++matches) {
    const TraceLine* next = peekTraceLine(c.reader);
    if (next == nullptr) {
      if (!c.reader.problem.empty()) return c.reader.problem;
      return matches == 0 ? c.reader.path + ": no match in it" : "";
    }
    if (matches > 0 && (startsWith(next->text, "summary ") || startsWith(next->text, "side "))) {
      checkSummary(c);
      return c.problem;
    }
    if (matches > 0 && !startsWith(next->text, "match ")) {
      return at(c, next->number) + "the match has ended; the trace goes on with " +
             shownText(next->text);
    }
    AgreedMatch match;
    if (!replayMatch(c, match)) return c.problem;
    tallyMatch(c.tally, match.record);
    if (!agreed(match)) return "";
  }
}

std::FILE* openTrace(const std::string& path, std::string* problem) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) *problem = "cannot read " + path + ": " + std::strerror(errno);
  return in;
}

}  // namespace

SimResult replayTrace(const SimOptions& options, TraceOutput& out, std::FILE* err) {
  SimResult result;
  std::FILE* in = openTrace(options.replay, &result.mismatch);
  if (in == nullptr) return result;
  result = replayTraceFrom(in, options, out, err);
  std::fclose(in);
  return result;
}

SimResult replayTraceFrom(std::FILE* in, const SimOptions& options, TraceOutput& out,
                          std::FILE* err) {
  SimResult result;
  TraceCheck c;
  beginTraceReader(c.reader, in, options.replay);
  c.program = "velmora-sim";
  c.keepLines = options.trace;
  bool header = false;
  result.mismatch = checkTrace(c, [&](AgreedMatch& m) {
    // Each match is written once it has agreed whole.
    if (options.trace) emitTrace(out, "%s", m.lines.c_str());
    if (options.csv) {
      if (!header) writeCsvHeader(out);
      header = true;
      writeCsvRow(out, m.record);
    }
    sayComplaint(err, m.record, m.complaint);
    return out.error == 0;
  });
  if (!result.mismatch.empty() || out.error != 0) {
    result.writeError = out.error;
    return result;
  }
  if (options.trace) {
    emitTrace(out, "%s", c.summary.c_str());
  } else if (!options.csv) {
    writeSummary(out, c.tally);
  }
  result.writeError = out.error;
  return result;
}

namespace {

// What the process checking a trace hands back for each match kept, then
// once with its verdict (last = 1, the problem's bytes after it).
struct WireMatch {
  std::int64_t number = 0;
  std::int32_t nodes = 0;
  std::uint32_t randomState = 0;
  std::int32_t opening = 0;
  std::int32_t programs[2] = {0, 0};
  std::int32_t last = 0;
  std::int64_t answers = 0;
  std::int64_t problemBytes = 0;
};

struct WireAnswer {
  std::int64_t turn = 0;
  std::int32_t fault = 0;
  std::int32_t orders = 0;
  std::int32_t drawings = 0;
  std::int32_t unused = 0;
};

struct WireOrder {
  std::int32_t piece = 0;
  std::int32_t direction = 0;
};

// A drawing, a note's text's bytes after it.
struct WireDrawing {
  std::int32_t kind = 0;
  std::int32_t from = 0;
  std::int32_t to = 0;
  std::int32_t colour = 0;
  std::int32_t textBytes = 0;
};

bool sendMatch(int fd, const ReplayedMatch& m) {
  WireMatch w;
  w.number = m.number;
  w.nodes = m.nodes;
  w.randomState = m.name.randomState;
  w.opening = m.name.opening;
  w.programs[0] = m.programs[0];
  w.programs[1] = m.programs[1];
  w.answers = static_cast<std::int64_t>(m.answers.size());
  if (!writeAll(fd, &w, sizeof w)) return false;
  for (const auto& [turn, answer] : m.answers) {
    const WireAnswer a{turn, static_cast<std::int32_t>(answer.fault),
                       static_cast<std::int32_t>(answer.orders.size()),
                       static_cast<std::int32_t>(answer.drawings.size())};
    if (!writeAll(fd, &a, sizeof a)) return false;
    for (const armies::Order& order : answer.orders) {
      const WireOrder o{order.piece, static_cast<std::int32_t>(order.direction)};
      if (!writeAll(fd, &o, sizeof o)) return false;
    }
    for (const player::Drawing& d : answer.drawings) {
      const WireDrawing w{static_cast<std::int32_t>(d.kind), d.from, d.to, d.colour,
                          static_cast<std::int32_t>(d.text.size())};
      if (!writeAll(fd, &w, sizeof w) || !writeAll(fd, d.text.data(), d.text.size())) return false;
    }
  }
  return true;
}

bool receiveMatch(int fd, const WireMatch& w, ReplayedMatch* m) {
  m->number = w.number;
  m->nodes = w.nodes;
  m->name = {w.randomState, static_cast<armies::Side>(w.opening)};
  m->programs[0] = w.programs[0] != 0;
  m->programs[1] = w.programs[1] != 0;
  for (std::int64_t i = 0; i < w.answers; ++i) {
    WireAnswer a;
    if (!readAll(fd, &a, sizeof a)) return false;
    ProgramTurn answer;
    answer.fault = static_cast<player::Fault>(a.fault);
    answer.orders.resize(static_cast<std::size_t>(a.orders));
    for (armies::Order& order : answer.orders) {
      WireOrder o;
      if (!readAll(fd, &o, sizeof o)) return false;
      order = {o.piece, static_cast<board::Direction>(o.direction)};
    }
    if (a.drawings < 0 || a.drawings > player::kMostShapes + player::kMostNotes) return false;
    answer.drawings.resize(static_cast<std::size_t>(a.drawings));
    for (player::Drawing& d : answer.drawings) {
      WireDrawing w;
      if (!readAll(fd, &w, sizeof w) || w.textBytes < 0 || w.textBytes > player::kMostNoteChars) {
        return false;
      }
      if (w.kind < 1 || w.kind > 3 || w.colour < 0 || w.colour >= player::kPaletteSize ||
          w.from < 0 || w.from >= m->nodes || w.to < 0 || w.to >= m->nodes) {
        return false;
      }
      d = {static_cast<player::DrawingKind>(w.kind), w.from, w.to, w.colour, ""};
      d.text.resize(static_cast<std::size_t>(w.textBytes));
      if (!readAll(fd, d.text.data(), d.text.size())) return false;
    }
    m->answers.emplace_back(a.turn, std::move(answer));
  }
  return true;
}

// The memory a match's answers take once kept.
long long answerBytes(const ReplayedMatch& m) {
  long long bytes = static_cast<long long>(sizeof m);
  for (const auto& kept : m.answers) {
    bytes +=
        static_cast<long long>(sizeof kept + kept.second.orders.size() * sizeof(armies::Order) +
                               kept.second.drawings.size() * sizeof(player::Drawing));
    for (const player::Drawing& d : kept.second.drawings) {
      bytes += static_cast<long long>(d.text.capacity());
    }
  }
  return bytes;
}

// The checking process: the trace read and played again, each match asked
// for handed back as it agrees, then the verdict.
[[noreturn]] void checkInChild(const ReplayRequest& request, int fd) {
  frontend::setFrontEndFollows(0);
  std::string problem;
  std::FILE* in = openTrace(request.path, &problem);
  bool found = false;
  if (in != nullptr) {
    TraceCheck c;
    beginTraceReader(c.reader, in, request.path);
    c.program = request.program;
    c.keepAnswers = true;
    long long kept = 0;
    std::string tooMany;
    problem = checkTrace(c, [&](AgreedMatch& m) {
      const MatchName* only = request.only;
      if (only != nullptr && (m.match.name.randomState != only->randomState ||
                              m.match.name.opening != only->opening)) {
        return true;
      }
      kept += answerBytes(m.match);
      if (kept > kMostReplayedAnswerBytes) {
        tooMany = request.path + " holds more moves of programs than can be kept at once (" +
                  std::to_string(kMostReplayedAnswerBytes >> 20) +
                  " MB); choose one of its matches with --match NAME";
        return false;
      }
      found = true;
      if (!sendMatch(fd, m.match)) _exit(2);
      // A match asked for by its name, or the first alone, ends the reading.
      return only == nullptr && !request.firstOnly;
    });
    if (problem.empty()) problem = tooMany;
    std::fclose(in);
  }
  if (problem.empty() && !found && request.only != nullptr) {
    problem = request.path + " holds no match " + formatMatchName(*request.only);
  }
  WireMatch verdict;
  verdict.last = 1;
  verdict.problemBytes = static_cast<std::int64_t>(problem.size());
  if (!writeAll(fd, &verdict, sizeof verdict) || !writeAll(fd, problem.data(), problem.size())) {
    _exit(2);
  }
  _exit(0);
}

}  // namespace

bool readReplay(const ReplayRequest& request, std::vector<ReplayedMatch>* matches,
                std::string* problem) {
  matches->clear();
  // Played again in a child, whose store and counts are its own.
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    *problem = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    checkInChild(request, ends[1]);
  }
  close(ends[1]);
  bool whole = child > 0;
  problem->clear();
  while (whole) {
    WireMatch w;
    if (!readAll(ends[0], &w, sizeof w)) {
      whole = false;
      break;
    }
    if (w.last != 0) {
      problem->resize(static_cast<std::size_t>(w.problemBytes));
      whole = readAll(ends[0], problem->data(), problem->size());
      break;
    }
    ReplayedMatch m;
    whole = receiveMatch(ends[0], w, &m);
    matches->push_back(std::move(m));
  }
  close(ends[0]);
  int status = 0;
  while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!whole || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    if (problem->empty()) *problem = "cannot play " + request.path + " again";
    matches->clear();
    return false;
  }
  if (!problem->empty()) {
    matches->clear();
    return false;
  }
  return true;
}

}  // namespace game
