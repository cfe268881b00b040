// velmora-record as a user runs it, with no X server: the pictures of a
// named match show every living piece in its role's colour where the trace
// puts it; the same command gives the same bytes; a recording that fails or
// is interrupted leaves no file at the name asked for and the old one whole;
// and a bad command line gets one line and status 2.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "armies/armies.h"
#include "match/match_control.h"
#include "match/match_name.h"
#include "state/game_state.h"
#include "support/processes.h"
#include "support/rgb_image.h"

namespace {

namespace fs = std::filesystem;
using xtest::RgbImage;

const std::string kRecorder = VELMORA_RECORD_PATH;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs the recorder in the build folder, where its pictures and font are.
int record(const std::vector<std::string>& args, std::string* err = nullptr,
           const std::string& path = "") {
  std::vector<std::string> argv = {"env", "-u", "DISPLAY"};
  if (!path.empty()) argv.push_back("PATH=" + path);
  argv.push_back(kRecorder);
  argv.insert(argv.end(), args.begin(), args.end());
  std::string out;
  std::string said;
  const int status = xtest::runProgram(argv, "", &out, &said, 120000);
  if (err != nullptr) *err = said;
  return status;
}

RgbImage readPng(const std::string& path) {
  std::string ppm;
  xtest::runProgram({"convert", path, "ppm:-"}, "", &ppm, nullptr);
  RgbImage image;
  std::string why;
  EXPECT_TRUE(xtest::parsePpm(ppm, &image, &why)) << path << ": " << why;
  return image;
}

// The roles the named match deals, from the rules themselves: the trace
// gives where the pieces are, not what they are.
std::vector<int> rolesOf(int nodes, const std::string& name, armies::Side side) {
  game::MatchName parsed;
  EXPECT_TRUE(game::parseMatchName(name.c_str(), &parsed));
  game::resetGameState();
  game::setNodeCount(nodes);
  game::queueNamedMatch(parsed);
  game::startMatch();
  std::vector<int> roles;
  for (const armies::Piece& p : armies::army(side)) roles.push_back(p.role);
  return roles;
}

struct Spot {
  int node = 0;
  bool alive = false;
};

// A trace's piece line ("P 13,1,0 12,0,2 ..."): every piece's node and life.
std::vector<Spot> spotsOf(const std::string& line) {
  std::vector<Spot> spots;
  std::istringstream words(line.substr(2));
  for (std::string word; words >> word;) {
    spots.push_back({std::atoi(word.c_str()), word.find(",1,") != std::string::npos});
  }
  return spots;
}

// Where a piece on `node` shows in a 1024 x 768 picture from above of a
// `columns` x `rows` board: the camera above the board's centre at height
// 21 (columns / 2) + 20 (rows / 2), 45 degrees up and down, the pieces'
// centres 4.35 above the floor.
xtest::PixelRect pieceSpot(int node, int columns, int rows) {
  const double eyeX = 16 * (columns * 0.5) - 8;
  const double eyeZ = 16 * (rows * 0.5) - 8;
  const double depth = 21 * (columns / 2) + 20 * (rows / 2) - 4.35;
  const double halfHeight = depth * std::tan(22.5 * 3.14159265358979 / 180);
  const double halfWidth = halfHeight * 1024 / 768;
  const int x = static_cast<int>(512 + (16 * (node % columns) - eyeX) / halfWidth * 512);
  const int y = static_cast<int>(384 + (16 * (node / columns) - eyeZ) / halfHeight * 384);
  return {x - 2, y - 2, 5, 5};
}

class Recorder : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/velmora-record-test.XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The files in the test's folder, hidden ones too.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string dir_;
};

// From above, at three moments of a named match, every piece alone on its
// node shows its role's colour there, the Piramides lighter than the
// Esferas; the same command twice gives the same bytes; --info adds only
// the info line and the timeline strip.
TEST_F(Recorder, EveryPieceShowsItsRoleWhereTheTraceSaysAndTheBytesRepeat) {
  const std::string name = "00000005P";
  const std::vector<std::string> trace =
      linesOf(xtest::runOutput(VELMORA_SIM_PATH " --nodes 120 --match " + name + " --trace", ""));
  const armies::Side sides[2] = {armies::Piramides, armies::Esferas};
  const std::vector<int> roles[2] = {rolesOf(120, name, sides[0]), rolesOf(120, name, sides[1])};
  double light[2][3] = {};
  int counted[2][3] = {};
  for (int turn : {4, 12, 20}) {
    const std::string png = dir_ + "/turn-" + std::to_string(turn) + ".png";
    ASSERT_EQ(
        record({"--nodes", "120", "--match", name, "--from-turn", std::to_string(turn), "-o", png}),
        0);
    const RgbImage picture = readPng(png);
    ASSERT_EQ(picture.width, 1024);
    const std::size_t at = 3 * static_cast<std::size_t>(turn);  // the turn's E line
    const std::vector<Spot> spots[2] = {spotsOf(trace[at - 1]), spotsOf(trace[at])};
    std::map<int, int> onNode;
    for (const auto& side : spots) {
      for (const Spot& s : side) onNode[s.node] += s.alive;
    }
    for (int s = 0; s < 2; ++s) {
      for (std::size_t i = 0; i < spots[s].size(); ++i) {
        if (!spots[s][i].alive || onNode[spots[s][i].node] != 1) continue;
        const xtest::MeanColour c = xtest::meanColour(picture, pieceSpot(spots[s][i].node, 12, 10));
        const double v[3] = {c.r, c.g, c.b};
        const int role = roles[s][i] - 1;
        EXPECT_GT(v[role], std::max(v[(role + 1) % 3], v[(role + 2) % 3]) + 40)
            << "turn " << turn << ", side " << s + 1 << ", piece " << i;
        light[s][role] += c.r + c.g + c.b;
        ++counted[s][role];
      }
    }
  }
  for (int role = 0; role < 3; ++role) {
    ASSERT_GT(counted[0][role] * counted[1][role], 0) << "role " << role + 1;
    EXPECT_GT(light[0][role] / counted[0][role], light[1][role] / counted[1][role] + 30)
        << "the Piramides are not lighter in role " << role + 1;
  }
  const std::string again = dir_ + "/again.png";
  ASSERT_EQ(record({"--nodes", "120", "--match", name, "--from-turn", "12", "-o", again}), 0);
  EXPECT_EQ(xtest::readFile(again), xtest::readFile(dir_ + "/turn-12.png"));

  // --info films the info line in the top-left corner and the timeline
  // strip along the bottom, and changes nothing else: the strip spans the
  // match to its win, its marker at turn 12, the Esferas' area blue along it.
  const std::string info = dir_ + "/info.png";
  ASSERT_EQ(record({"--nodes", "120", "--match", name, "--from-turn", "12", "--info", "-o", info}),
            0);
  const RgbImage plain = readPng(again);
  const RgbImage shown = readPng(info);
  const int stripTop = 384 + static_cast<int>(28.1 / 28.995 * 384);  // the strip with its backing
  for (int y = 0; y < 768; ++y) {
    for (int x = y < 30 ? 360 : 0; x < 1024 && y < stripTop; ++x) {
      const xtest::Rgb a = xtest::pixelAt(plain, x, y);
      const xtest::Rgb b = xtest::pixelAt(shown, x, y);
      ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << "--info changed " << x << "," << y;
    }
  }
  const std::string result = trace[trace.size() - 2];  // before the summary
  ASSERT_EQ(result.rfind("result ", 0), 0u) << result;
  const double turns = std::atof(result.substr(result.find("turns=") + 6).c_str());
  ASSERT_GT(turns, 12);
  auto column = [](double eyeX) { return static_cast<int>(512 + eyeX / 38.66 * 512); };
  const int marker = column(-37.6 + 75.2 * 12 / turns);
  // The marker's column is white from the strip's top to its floor; the
  // Piramides' line beside it crosses a row or two.
  for (int x : {marker - 8, marker, marker + 8}) {
    const int white = xtest::countPixels(shown, {x - 1, 759, 3, 6}, xtest::nearWhite);
    if (x == marker) {
      EXPECT_GE(white, 12) << "no marker at turn 12";
    } else {
      EXPECT_LE(white, 6) << "a marker off turn 12, at " << x;
    }
  }
  const xtest::PixelRect strip{column(-37), 762, column(37) - column(-37), 4};
  EXPECT_GT(
      xtest::countPixels(shown, strip, [](xtest::Rgb c) { return c.b > 120 && c.b > c.r + 60; }),
      strip.width * 3)
      << "no Esferas along the strip";
}

// ffmpeg failing, an interrupt and a folder that cannot be written: status
// 1, 130 and 1, nothing left behind, and a file that was there untouched.
TEST_F(Recorder, AFailedRecordingLeavesNoFileBehind) {
  const std::string target = dir_ + "/match.mp4";
  { std::ofstream(target) << "an older recording"; }
  const std::vector<std::string> args = {"--nodes", "120",     "--seed", "5",
                                         "--size",  "320x240", "-o",     target};

  // An ffmpeg that takes a few frames and fails, as on a full disk.
  const std::string bin = dir_ + "/bin";
  fs::create_directory(bin);
  {
    std::ofstream(bin + "/ffmpeg")
        << "#!/bin/sh\nhead -c 1000000 >/dev/null\necho 'No space left on device' >&2\nexit 1\n";
  }
  fs::permissions(bin + "/ffmpeg", fs::perms::owner_all);
  std::string err;
  EXPECT_EQ(record(args, &err, bin + ":/usr/bin:/bin"), 1);
  EXPECT_NE(err.find("No space left on device"), std::string::npos) << err;
  EXPECT_EQ(linesOf(err).size(), 1u) << err;
  fs::remove_all(bin);
  EXPECT_EQ(files(), std::vector<std::string>{"match.mp4"});
  EXPECT_EQ(xtest::readFile(target), "an older recording");

  // Ctrl-C in the middle.
  std::vector<std::string> argv = {"env", "-u", "DISPLAY", kRecorder};
  argv.insert(argv.end(), args.begin(), args.end());
  const std::string said = dir_ + "/../velmora-record-test-" + std::to_string(getpid()) + ".err";
  const pid_t recorder = xtest::spawnProgram(argv, "", "", said);
  ASSERT_GT(recorder, 0);
  for (int i = 0; i < 100 && files().size() < 2; ++i) xtest::pauseMs(50);  // its file begun
  xtest::pauseMs(500);
  kill(-recorder, SIGINT);
  int status = 0;
  ASSERT_TRUE(xtest::waitWithin(recorder, 30000, &status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
  EXPECT_NE(xtest::readFile(said).find("interrupted"), std::string::npos);
  unlink(said.c_str());
  EXPECT_EQ(files(), std::vector<std::string>{"match.mp4"});
  EXPECT_EQ(xtest::readFile(target), "an older recording");

  EXPECT_EQ(record({"--nodes", "120", "--seed", "5", "-o", "/nonexistent/match.png"}, &err), 1);
  EXPECT_EQ(err, "velmora-record: cannot write in /nonexistent: No such file or directory\n");
}

TEST_F(Recorder, BadCommandLinesGetOneLineAndTwo) {
  const std::vector<std::vector<std::string>> bad = {
      {"--match", "00000005P", "-o", "x.mp4"},  // no --nodes
      {"--nodes", "120", "-o", "x.mp4"},        // no match
      {"--nodes", "120", "--seed", "1", "--match", "00000005P", "-o", "x.mp4"},
      {"--nodes", "120", "--seed", "1"},  // no file
      {"--nodes", "120", "--seed", "1", "-o", "x.avi"},
      {"--nodes", "120", "--seed", "1", "--size", "1023x768", "-o", "x.mp4"},
      {"--nodes", "120", "--seed", "1", "--view", "side", "-o", "x.mp4"},
      {"--nodes", "120", "--seed", "1", "--pause", "0.1234", "-o", "x.mp4"},
      {"--nodes", "120", "--seed", "1", "--from-turn", "5", "--to-turn", "4", "-o", "x.mp4"},
      {"--nodes", "120", "--seed", "1", "--from-turn", "900", "-o", dir_ + "/x.png"},
      {"--nodes", "121", "--seed", "1", "-o", "x.mp4"},
  };
  for (const auto& args : bad) {
    std::string err;
    EXPECT_EQ(record(args, &err), 2) << args.back();
    EXPECT_EQ(linesOf(err).size(), 1u) << err;
    EXPECT_EQ(err.rfind("velmora-record: ", 0), 0u) << err;
  }
  EXPECT_TRUE(files().empty());

  // No ffmpeg for a video: the Debian package is named.
  std::string err;
  EXPECT_EQ(record({"--nodes", "120", "--seed", "1", "-o", dir_ + "/x.webm"}, &err, "/nonexistent"),
            1);
  EXPECT_EQ(err,
            "velmora-record: the ffmpeg program is needed for .webm (Debian package ffmpeg)\n");
}

}  // namespace
