// A trace played again. Its lines are read first, and only as data: each
// match's name, node count and players, and each program turn's moves or
// forfeit, every value checked before the rules see it. Then each match is
// set up by its name and played with those answers, no program run, and the
// lines it gives are held against the trace's own: the first that differs
// refuses the trace. A trace that matches is written out again as asked.
#include "sim/trace_replay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "armies/armies.h"
#include "match/army_book.h"
#include "match/army_players.h"
#include "match/match_control.h"
#include "player/fault.h"
#include "player/protocol.h"
#include "sim/sim_local.h"
#include "state/frontend.h"
#include "state/game_state.h"

namespace game {

namespace {

// A trace larger than this is not read: no match of 2,000 turns at 510
// nodes comes near it.
constexpr long long kMostTraceBytes = 1LL << 30;

struct TracedMatch {
  std::size_t first = 0;  // its lines in the trace: [first, end)
  std::size_t end = 0;
  long long number = 0;
  int nodes = 0;
  MatchName name;
  bool programs[2] = {false, false};
  std::vector<std::pair<long long, ProgramTurn>> answers;
  long long turnLines = 0;
  long long resultTurns = -1;  // -1: no result line
  bool cut = false;
};

struct ReadTrace {
  std::vector<std::string> lines;
  std::vector<TracedMatch> matches;
  std::size_t tail = 0;  // the summary's lines: [tail, lines.size())
  std::string problem;
};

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

// "moves 7 PIRAMIDES 3R 12D" or "forfeit 7 PIRAMIDES timeout".
bool readAnswer(const std::vector<std::string>& words, const TracedMatch& m, long long* turn,
                ProgramTurn* answer) {
  if (words.size() < 3 || !readNumber(words[1], 1LL << 40, turn) || *turn < 1) return false;
  if (words[2] != "PIRAMIDES" && words[2] != "ESFERAS") return false;
  if (words[0] == "forfeit") {
    if (words.size() != 4) return false;
    answer->fault = player::faultOfWord(words[3].c_str());
    return answer->fault != player::Fault::kNone;
  }
  const long long pieces = m.nodes / 5;
  std::vector<char> named(static_cast<std::size_t>(pieces), 0);
  for (std::size_t i = 3; i < words.size(); ++i) {
    const std::string& move = words[i];
    long long piece = 0;
    const char* letters = "LRUD";
    const char* letter = move.size() >= 2 ? std::strchr(letters, move.back()) : nullptr;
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

// Reads the trace's matches; false, with the line that cannot be read.
bool readMatches(ReadTrace& t, const std::string& path) {
  TracedMatch* open = nullptr;
  for (std::size_t i = 0; i < t.lines.size(); ++i) {
    const std::string& line = t.lines[i];
    const std::vector<std::string> words = wordsOf(line);
    const std::string kind = words.empty() ? "" : words[0];
    const auto refuse = [&](const std::string& why) {
      t.problem = path + ":" + std::to_string(i + 1) + ": " + why;
      return false;
    };
    if (kind == "match") {
      if (t.tail != 0) return refuse("a match after the summary");
      if (open != nullptr && open->end == 0) open->end = i;
      t.matches.emplace_back();
      open = &t.matches.back();
      open->first = i;
      long long nodes = 0;
      if (words.size() < 2 || !readNumber(words[1], 1LL << 40, &open->number) ||
          !readNumber(valueOf(words, "nodes"), 510, &nodes) || !validNodeCount(nodes) ||
          !parseMatchName(valueOf(words, "name").c_str(), &open->name)) {
        return refuse("not a match's first line");
      }
      open->nodes = static_cast<int>(nodes);
      continue;
    }
    if (open == nullptr || open->resultTurns >= 0) {
      if (kind == "summary" || kind == "side") {
        if (t.tail == 0) t.tail = i;
        continue;
      }
      return refuse("not a line of a match's trace");
    }
    if (kind == "players") {
      const std::string protocol = valueOf(words, "protocol");
      if (protocol != std::to_string(player::kProtocolVersion)) {
        return refuse("protocol " + protocol + " is not the one this velmora-sim reads (" +
                      std::to_string(player::kProtocolVersion) + ")");
      }
      const std::string sides[2] = {valueOf(words, "piramides"), valueOf(words, "esferas")};
      for (int s = 0; s < 2; ++s) {
        if (sides[s] != "program" && sides[s] != "builtin") return refuse("not a players line");
        open->programs[s] = sides[s] == "program";
      }
    } else if (kind == "moves" || kind == "forfeit") {
      long long turn = 0;
      ProgramTurn answer;
      if (!readAnswer(words, *open, &turn, &answer)) return refuse("not a program's turn");
      open->answers.emplace_back(turn, answer);
    } else if (kind == "turn") {
      ++open->turnLines;
    } else if (kind == "result") {
      long long turns = 0;
      if (!readNumber(valueOf(words, "turns"), 1LL << 40, &turns)) return refuse("not a result");
      open->resultTurns = turns;
      open->cut = words.back() == "cut";
      open->end = i + 1;
    } else if (kind != "skip" && kind != "P" && kind != "E") {
      return refuse("not a line of a match's trace");
    }
  }
  if (open != nullptr && open->end == 0) open->end = t.lines.size();
  if (t.tail == 0) t.tail = t.lines.size();
  if (t.matches.empty()) {
    t.problem = path + ": no match in it";
    return false;
  }
  return true;
}

bool readTrace(ReadTrace& t, const std::string& path) {
  struct stat what {};
  if (stat(path.c_str(), &what) == 0 && what.st_size > kMostTraceBytes) {
    t.problem = path + ": larger than any trace";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    t.problem = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  std::ostringstream whole;
  whole << in.rdbuf();
  const std::string text = whole.str();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without its newline is kept as it is, and will differ.
    if (end == std::string::npos) {
      t.lines.push_back(text.substr(start) + "\x01");
      break;
    }
    t.lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return readMatches(t, path);
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string shown(const std::string& line) {
  std::string s = line.size() > 72 ? line.substr(0, 72) + "..." : line;
  for (char& c : s) {
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  }
  return "\"" + s + "\"";
}

// The first line where the trace's lines [first, end) and the replay's
// differ, said; empty when they agree.
std::string firstDifference(const ReadTrace& t, std::size_t first, std::size_t end,
                            const std::vector<std::string>& replayed, const std::string& path) {
  for (std::size_t i = 0;; ++i) {
    const bool traceHas = first + i < end;
    const bool replayHas = i < replayed.size();
    if (!traceHas && !replayHas) return "";
    const std::string where = path + ":" + std::to_string(first + i + 1) + ": ";
    if (!traceHas)
      return where + "the trace ends where the match goes on with " + shown(replayed[i]);
    if (!replayHas)
      return where + "the match has ended; the trace goes on with " + shown(t.lines[first + i]);
    if (t.lines[first + i] != replayed[i]) {
      return where + shown(t.lines[first + i]) + " differs from the match's " + shown(replayed[i]);
    }
  }
}

// A match left in the game while its winning turn was played: its trace
// has no lines for that turn (nor the program's lines before them), and its
// result ends in " cut".
void cutLastTurn(std::vector<std::string>& lines) {
  const auto startsWith = [&lines](std::size_t i, const char* word) {
    return lines[i].rfind(word, 0) == 0;
  };
  const std::size_t result = lines.size() - 1;
  std::size_t from = result;
  while (from > 0 && !startsWith(from - 1, "turn ")) --from;
  if (from == 0) return;
  --from;
  while (from > 0 && (startsWith(from - 1, "moves ") || startsWith(from - 1, "forfeit ") ||
                      startsWith(from - 1, "skip "))) {
    --from;
  }
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(from),
              lines.begin() + static_cast<std::ptrdiff_t>(result));
  lines.back() += " cut";
}

}  // namespace

SimResult replayTrace(const SimOptions& options, TraceOutput& out, std::FILE* err) {
  SimResult result;
  ReadTrace t;
  if (!readTrace(t, options.replay)) {
    result.mismatch = t.problem;
    return result;
  }
  SimOptions asked = options;
  asked.replay = options.replay;
  std::string text;
  std::vector<MatchRecord> records;
  std::vector<std::string> complaints;
  SimTally tally;
  for (const TracedMatch& m : t.matches) {
    SimOptions o = asked;
    o.nodes = m.nodes;
    o.named = true;
    o.match = m.name;
    o.trace = true;
    o.csv = false;
    o.turns = false;
    // A match plays no further than its trace goes.
    o.maxTurns =
        std::max(1LL, m.resultTurns >= 0 ? std::min(m.resultTurns, m.turnLines + 1) : m.turnLines);
    o.armies = ArmySettings{};
    o.armies.replay = true;
    o.armies.replayed[0] = m.programs[0];
    o.armies.replayed[1] = m.programs[1];
    prepareSimulation(o);
    setReplayedAnswers(m.answers);
    char* block = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&block, &size);
    TraceOutput into{memory};
    const PlayedMatch played = playMatch(o, m.number, into);
    std::fclose(memory);
    std::vector<std::string> lines = linesOf(std::string(block, size));
    std::free(block);
    if (m.cut && !lines.empty()) cutLastTurn(lines);
    result.mismatch = firstDifference(t, m.first, m.end, lines, options.replay);
    if (!result.mismatch.empty()) return result;
    for (const std::string& line : lines) text += line + "\n";
    records.push_back(played.record);
    complaints.push_back(played.complaint);
    tallyMatch(tally, played.record);
  }
  if (t.tail < t.lines.size()) {
    char* block = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&block, &size);
    TraceOutput into{memory};
    writeSummary(into, tally);
    std::fclose(memory);
    const std::vector<std::string> summary = linesOf(std::string(block, size));
    std::free(block);
    result.mismatch = firstDifference(t, t.tail, t.lines.size(), summary, options.replay);
    if (!result.mismatch.empty()) return result;
    if (options.trace) {
      for (const std::string& line : summary) text += line + "\n";
    }
  }

  // Written as asked: the trace as it was, the CSV, or the summary.
  if (options.trace) {
    emitTrace(out, "%s", text.c_str());
  } else if (options.csv) {
    writeCsvHeader(out);
    for (const MatchRecord& r : records) writeCsvRow(out, r);
  } else {
    writeSummary(out, tally);
  }
  for (std::size_t i = 0; i < records.size(); ++i) sayComplaint(err, records[i], complaints[i]);
  return result;
}

bool readReplay(const std::string& path, const MatchName* only, std::vector<ReplayedMatch>* matches,
                std::string* problem) {
  ReadTrace t;
  if (!readTrace(t, path)) {
    *problem = t.problem;
    return false;
  }
  // Played again in a child, whose store and counts are its own: the reason
  // of a refusal comes back on a pipe.
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    *problem = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    frontend::setFrontEndFollows(0);
    SimOptions options;
    options.replay = path;
    std::FILE* nowhere = std::fopen("/dev/null", "w");
    const SimResult result = simulate(options, nowhere, nowhere);
    const std::string& said = !result.mismatch.empty() ? result.mismatch : result.cannotRun;
    if (!said.empty() && write(ends[1], said.data(), said.size()) < 0) _exit(2);
    _exit(said.empty() ? 0 : 1);
  }
  close(ends[1]);
  std::string said;
  char block[512];
  for (ssize_t n; (n = read(ends[0], block, sizeof block)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    said.append(block, static_cast<std::size_t>(n));
  }
  close(ends[0]);
  int status = 0;
  while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *problem = !said.empty() ? said : "cannot play " + path + " again";
    return false;
  }
  matches->clear();
  for (const TracedMatch& m : t.matches) {
    if (only != nullptr &&
        (m.name.randomState != only->randomState || m.name.opening != only->opening)) {
      continue;
    }
    ReplayedMatch r;
    r.number = m.number;
    r.nodes = m.nodes;
    r.name = m.name;
    r.programs[0] = m.programs[0];
    r.programs[1] = m.programs[1];
    r.answers = m.answers;
    matches->push_back(std::move(r));
    if (only != nullptr) break;
  }
  if (matches->empty()) {
    *problem = path + " holds no match " + formatMatchName(*only);
    return false;
  }
  return true;
}

}  // namespace game
