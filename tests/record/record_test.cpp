// velmora-record as a user runs it, with no X server: the pictures of a
// named match show every living piece in its role's colour where the trace
// puts it; the same command gives the same bytes; the match keeps its pace
// whatever the frame rate; a recording that fails, is refused, interrupted
// at any moment or killed leaves no new file and the old one whole; the
// file asked for keeps its link and its mode; and a bad command line gets
// one line and status 2.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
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
using xtest::linesOf;
using xtest::RgbImage;

const std::string kRecorder = VELMORA_RECORD_PATH;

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

// The file names in `folder`, hidden ones too.
std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A program on PATH written as a shell script.
void writeScript(const std::string& path, const std::string& text) {
  std::ofstream(path) << "#!/bin/sh\n" << text;
  fs::permissions(path, fs::perms::owner_all);
}

// The frames and seconds ffprobe finds in a video.
struct Probed {
  long long frames = -1;
  double seconds = -1;
};

Probed probe(const std::string& path) {
  const std::string said = xtest::runOutput(
      "ffprobe -v error -count_frames -show_entries stream=nb_read_frames:format=duration -of "
      "default=noprint_wrappers=1 '" +
          path + "'",
      "");
  Probed p;
  for (const std::string& line : linesOf(said)) {
    if (line.rfind("nb_read_frames=", 0) == 0) p.frames = std::atoll(line.c_str() + 15);
    if (line.rfind("duration=", 0) == 0) p.seconds = std::atof(line.c_str() + 9);
  }
  return p;
}

// The frames the closing line counts: "velmora-record: F: 5.2 s, 312 frames, ...".
long long framesSaid(const std::string& err) {
  const std::size_t at = err.find(" s, ");
  return at == std::string::npos ? -1 : std::atoll(err.c_str() + at + 4);
}

// Whether a process has ended (a zombie has).
bool ended(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("State:", 0) == 0) return line.find('Z') != std::string::npos;
  }
  return true;
}

bool waitForFile(const std::string& path, int ms) {
  for (int waited = 0; waited < ms; waited += 20) {
    if (fs::exists(path)) return true;
    xtest::pauseMs(20);
  }
  return false;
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

// Where a point of the world at `height` shows in the same picture from
// above.
struct PixelPoint {
  int x = 0;
  int y = 0;
};
PixelPoint worldSpot(double x, double z, double height, int columns, int rows) {
  const double eyeX = 16 * (columns * 0.5) - 8;
  const double eyeZ = 16 * (rows * 0.5) - 8;
  const double depth = 21 * (columns / 2) + 20 * (rows / 2) - height;
  const double halfHeight = depth * std::tan(22.5 * 3.14159265358979 / 180);
  const double halfWidth = halfHeight * 1024 / 768;
  return {static_cast<int>(std::lround(512 + (x - eyeX) / halfWidth * 512)),
          static_cast<int>(std::lround(384 + (z - eyeZ) / halfHeight * 384))};
}

// Where a point of the overlay's plane (z = -70) shows in a 1024 x 768
// picture, unzoomed.
PixelPoint overlaySpot(double x, double y) {
  return {static_cast<int>(std::lround(512 + x / 38.66 * 512)),
          static_cast<int>(std::lround(384 - y / 28.995 * 384))};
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

// A program's drawings filmed from above at the end of its turn, with
// --drawings: a magenta ring round node 10, a cyan arrow from node 96 to
// node 99, and its note in a panel of the spheres' blue in the bottom-left
// corner, white letters on it; the same replayed from the trace. Without
// --drawings, or drawn by the same moves with no drawings, none of them: the
// very same picture.
TEST_F(Recorder, AProgramsMarkArrowAndNoteShowWhereItDrewThem) {
  const std::string painter = "python3 " VELMORA_TEST_ARMIES "/painter.py 0 0";
  const auto film = [&](const std::string& army, bool drawings, const std::string& png) {
    std::vector<std::string> args = {"--nodes", "120",         "--match", "7eddc1d1E", "--esferas",
                                     army,      "--from-turn", "1",       "-o",        png};
    if (drawings) args.push_back("--drawings");
    std::string err;
    EXPECT_EQ(record(args, &err), 0) << err;
    return readPng(png);
  };
  const RgbImage drawn = film(painter + " fixed", true, dir_ + "/drawn.png");
  ASSERT_EQ(drawn.width, 1024);
  const auto near = [](xtest::Rgb want) {
    return [want](xtest::Rgb c) { return xtest::nearColour(c, want, 12); };
  };
  const xtest::Rgb magenta{255, 51, 217}, cyan{0, 217, 255};
  // The ring: magenta at its radius all round node 10 (row 0, column 10),
  // none at its centre.
  const double ringX = 160, ringZ = 0;
  for (int a = 0; a < 8; ++a) {
    const double angle = a * 3.14159265358979 / 4;
    const PixelPoint p =
        worldSpot(ringX + 6.5 * std::cos(angle), ringZ + 6.5 * std::sin(angle), 0.6, 12, 10);
    EXPECT_GE(xtest::countPixels(drawn, {p.x - 1, p.y - 1, 3, 3}, near(magenta)), 4)
        << "no ring at " << a * 45 << " degrees";
  }
  const PixelPoint centre = worldSpot(ringX, ringZ, 0.6, 12, 10);
  EXPECT_EQ(xtest::countPixels(drawn, {centre.x - 3, centre.y - 3, 7, 7}, near(magenta)), 0);
  // The arrow along row 8 from column 0 to 3: its line, then its head
  // wider than the line, and nothing cyan past its tip.
  const double rowZ = 128;
  for (double x : {8.0, 20.0, 32.0}) {
    const PixelPoint p = worldSpot(x, rowZ, 1.0, 12, 10);
    EXPECT_GE(xtest::countPixels(drawn, {p.x - 2, p.y - 2, 5, 5}, near(cyan)), 3) << "x " << x;
  }
  const PixelPoint neck = worldSpot(41.5, rowZ, 1.0, 12, 10);
  EXPECT_GE(xtest::countPixels(drawn, {neck.x - 1, neck.y - 12, 3, 25}, near(cyan)), 3 * 7);
  const PixelPoint past = worldSpot(47, rowZ, 1.0, 12, 10);
  EXPECT_EQ(xtest::countPixels(drawn, {past.x - 2, past.y - 4, 8, 9}, near(cyan)), 0);
  // The panel, blue under its white letters.
  const PixelPoint panel = overlaySpot(-38.2, -24.6);  // its bottom-left corner
  const xtest::PixelRect letters{panel.x + 4, panel.y - 18, 150, 12};
  const auto blue = [](xtest::Rgb c) { return c.b > 100 && c.b > c.r + 50 && c.b > c.g + 40; };
  EXPECT_GT(xtest::countPixels(drawn, letters, blue), 150 * 12 / 3);
  EXPECT_GT(xtest::countPixels(drawn, letters, xtest::nearWhite), 60);

  // Replayed from the simulator's trace, no program run: the same picture.
  const std::string trace = xtest::runOutput(
      VELMORA_SIM_PATH " --nodes 120 --match 7eddc1d1E --trace --max-turns 3 --esferas '" +
          painter + " fixed'",
      "");
  ASSERT_NE(trace.find("\nmark 1 ESFERAS 10 magenta\n"), std::string::npos) << trace;
  std::ofstream(dir_ + "/painted.trace") << trace;
  std::string err;
  ASSERT_EQ(record({"--replay", dir_ + "/painted.trace", "--from-turn", "1", "--drawings", "-o",
                    dir_ + "/replayed.png"},
                   &err),
            0)
      << err;
  EXPECT_EQ(xtest::differingFraction(readPng(dir_ + "/replayed.png"), drawn, 0), 0);

  const RgbImage hidden = film(painter + " fixed", false, dir_ + "/hidden.png");
  const RgbImage none = film(painter, true, dir_ + "/none.png");
  EXPECT_EQ(xtest::differingFraction(hidden, none, 0), 0);
  EXPECT_EQ(xtest::countPixels(hidden, {0, 0, 1024, 768}, near(magenta)), 0);
  EXPECT_GT(xtest::differingFraction(hidden, drawn, 0), 0.001);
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

// --fps changes how smooth the film is, not how fast the match plays: the
// same turns last as long at 30 and 60 frames a second, and a GIF at its
// own 20; the closing line counts the frames the file holds.
TEST_F(Recorder, TheMatchKeepsItsPaceAtAnyFrameRate) {
  const std::vector<std::string> span = {"--nodes", "120",     "--seed", "5",      "--to-turn",
                                         "2",       "--pause", "0.5",    "--size", "160x120"};
  struct Film {
    std::string fps;
    std::string file;
    double frameSeconds;
  };
  const Film films[] = {{"30", dir_ + "/at30.mp4", 1.0 / 30},
                        {"60", dir_ + "/at60.mp4", 1.0 / 60},
                        {"", dir_ + "/own.gif", 1.0 / 20}};
  std::vector<Probed> probed;
  for (const Film& film : films) {
    std::vector<std::string> args = span;
    if (!film.fps.empty()) args.insert(args.end(), {"--fps", film.fps});
    args.insert(args.end(), {"-o", film.file});
    std::string err;
    ASSERT_EQ(record(args, &err), 0) << err;
    probed.push_back(probe(film.file));
    EXPECT_GT(probed.back().frames, 20) << film.file;
    EXPECT_EQ(probed.back().frames, framesSaid(err)) << err;
    EXPECT_NEAR(probed.back().seconds, probed.back().frames * film.frameSeconds, 0.011)
        << film.file;
    if (film.fps.empty()) continue;
    // ffmpeg wrote the mp4 through a descriptor, and could still move its
    // index to the front, where players want it.
    const std::string bytes = xtest::readFile(film.file);
    EXPECT_LT(bytes.find("moov"), bytes.find("mdat")) << film.file;
  }
  EXPECT_NEAR(probed[0].seconds, probed[1].seconds, 1.0 / 30);
  EXPECT_NEAR(probed[2].seconds, probed[1].seconds, 1.0 / 20);
  EXPECT_NEAR(probed[1].frames, 2 * probed[0].frames, 1);

  std::string err;
  EXPECT_EQ(record({"--nodes", "120", "--seed", "5", "--fps", "60", "-o", dir_ + "/x.gif"}, &err),
            2);
  EXPECT_EQ(err, "velmora-record: --fps 60: a gif takes at most 50 frames a second; see --help\n");
  EXPECT_EQ(files().size(), 3u);
}

// A span with nothing in it, a name longer than the file system takes, and
// anything but a regular file (a FIFO with its reader waiting, a device
// behind a link, a socket) are refused before anything is written, and left
// as they were.
TEST_F(Recorder, NothingToFilmIsRefusedAndTheFileLeftAlone) {
  const std::string keep = dir_ + "/keep.mp4";
  { std::ofstream(keep) << "mine"; }
  const std::vector<std::vector<std::string>> empty = {
      {"--from-turn", "5", "--to-turn", "5", "--pause", "0", "-o", keep},
      {"--to-turn", "0", "--pause", "0", "-o", dir_ + "/new.gif"},
  };
  for (std::vector<std::string> args : empty) {
    args.insert(args.begin(), {"--nodes", "120", "--seed", "5", "--size", "160x120"});
    std::string err;
    EXPECT_EQ(record(args, &err), 2) << args.back();
    EXPECT_EQ(err.rfind("velmora-record: nothing to film: ", 0), 0u) << err;
    EXPECT_EQ(linesOf(err).size(), 1u) << err;
  }
  EXPECT_EQ(files(), std::vector<std::string>{"keep.mp4"});
  EXPECT_EQ(xtest::readFile(keep), "mine");

  const std::string fifo = dir_ + "/fifo.mp4";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // A device of the test's own where it may make one (root), so that a fault
  // here could never replace the machine's /dev/null; a link to that one
  // where it cannot, which a plain user could not replace anyway.
  const std::string device = dir_ + "/null";
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    fs::create_symlink("/dev/null", device);
  }
  fs::create_symlink("null", dir_ + "/device.mp4");
  const std::string socketPath = dir_ + "/socket.gif";
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const std::vector<std::string> before = files();
  const std::string tooLong = dir_ + "/" + std::string(256 - 4, 'n') + ".png";
  for (const std::string& special : {fifo, dir_ + "/device.mp4", socketPath, tooLong}) {
    std::string err;
    EXPECT_EQ(record({"--nodes", "120", "--seed", "5", "--size", "160x120", "-o", special}, &err),
              2)
        << special;
    EXPECT_EQ(linesOf(err).size(), 1u) << err;
    EXPECT_EQ(err.rfind("velmora-record: " + special, 0), 0u) << err;
  }
  EXPECT_EQ(files(), before);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_character_file(dir_ + "/device.mp4"));
  EXPECT_TRUE(fs::is_socket(socketPath));
  char got = 0;
  EXPECT_LE(read(reader, &got, 1), 0) << "the FIFO's reader was written to";
  close(reader);
  close(listener);
}

// A link given as the file stays a link, and the file it names gets the
// picture; a private file stays private; a name as long as the file system
// takes will do.
TEST_F(Recorder, TheFileAskedForKeepsItsLinkAndMode) {
  const std::vector<std::string> match = {"--nodes", "120", "--seed", "5", "--size", "160x120"};
  auto film = [&](const std::string& file) {
    std::vector<std::string> args = match;
    args.insert(args.end(), {"-o", file});
    std::string err;
    EXPECT_EQ(record(args, &err), 0) << err;
  };
  const std::string real = dir_ + "/real.png";
  { std::ofstream(real) << "old"; }
  fs::create_symlink("real.png", dir_ + "/link.png");
  film(dir_ + "/link.png");
  EXPECT_TRUE(fs::is_symlink(dir_ + "/link.png"));
  EXPECT_EQ(fs::read_symlink(dir_ + "/link.png"), "real.png");
  EXPECT_EQ(xtest::readFile(real).substr(0, 4), "\x89PNG");

  const std::string secret = dir_ + "/secret.png";
  { std::ofstream(secret) << "old"; }
  ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
  film(secret);
  struct stat after {};
  ASSERT_EQ(stat(secret.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0600u);
  EXPECT_EQ(xtest::readFile(secret).substr(0, 4), "\x89PNG");

  const std::string longest = std::string(255 - 4, 'n') + ".png";
  film(dir_ + "/" + longest);
  EXPECT_EQ(files(), (std::vector<std::string>{"link.png", longest, "real.png", "secret.png"}));
}

// Signals at the end, while ffmpeg finishes, and in the middle, and kill -9:
// each leaves the old file as it was, nothing beside it and no ffmpeg; a
// signal ends the recorder with 128 and its number.
TEST_F(Recorder, EveryEndingLeavesTheOldFileAndNothingNew) {
  const std::string out = dir_ + "/out";
  fs::create_directory(out);
  const std::string target = out + "/match.mp4";
  { std::ofstream(target) << "an older recording"; }
  const std::string bin = dir_ + "/bin";
  fs::create_directory(bin);
  const std::string pidFile = dir_ + "/ffmpeg.pid";
  const std::string finishing = dir_ + "/finishing";
  auto start = [&](const std::vector<std::string>& span, const std::string& said) {
    std::vector<std::string> argv = {
        "env",     "-u",      "DISPLAY", "PATH=" + bin + ":/usr/bin:/bin",
        kRecorder, "--nodes", "120",     "--seed",
        "5",       "--size",  "160x120"};
    argv.insert(argv.end(), span.begin(), span.end());
    argv.insert(argv.end(), {"-o", target});
    fs::remove(pidFile);
    fs::remove(finishing);
    return xtest::spawnProgram(argv, "", "", said);
  };
  auto encoderPid = [&] { return static_cast<pid_t>(std::atoi(xtest::readFile(pidFile).c_str())); };
  auto leftAlone = [&](const std::string& when) {
    EXPECT_EQ(filesIn(out), std::vector<std::string>{"match.mp4"}) << when;
    EXPECT_EQ(xtest::readFile(target), "an older recording") << when;
  };
  const std::string said = dir_ + "/said";

  // An ffmpeg that takes every frame, then is slow to finish.
  writeScript(bin + "/ffmpeg", "echo $$ > " + pidFile + "\ncat >/dev/null\ntouch " + finishing +
                                   "\nexec sleep 60\n");
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    const pid_t recorder = start({"--to-turn", "1", "--pause", "0"}, said);
    ASSERT_GT(recorder, 0);
    ASSERT_TRUE(waitForFile(finishing, 60000)) << signal;
    kill(recorder, signal);
    int status = 0;
    ASSERT_TRUE(xtest::waitWithin(recorder, 10000, &status)) << signal;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal) << status;
    const std::string err = xtest::readFile(said);
    EXPECT_EQ(err, "velmora-record: interrupted; " + target + " is not written\n");
    EXPECT_TRUE(ended(encoderPid())) << signal;
    leftAlone("signal " + std::to_string(signal) + " while ffmpeg finishes");
  }

  // The real ffmpeg, stopped in the middle by Ctrl-\ and by kill -9.
  writeScript(bin + "/ffmpeg",
              "echo $$ > " + pidFile + "\nPATH=/usr/bin:/bin exec ffmpeg \"$@\"\n");
  for (int signal : {SIGQUIT, SIGKILL}) {
    const pid_t recorder = start({}, said);
    ASSERT_GT(recorder, 0);
    ASSERT_TRUE(waitForFile(pidFile, 60000));
    xtest::pauseMs(500);
    const pid_t encoder = encoderPid();
    kill(recorder, signal);
    int status = 0;
    ASSERT_TRUE(xtest::waitWithin(recorder, 10000, &status)) << signal;
    if (signal == SIGKILL) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal) << status;
    }
    for (int i = 0; i < 250 && !ended(encoder); ++i) xtest::pauseMs(20);
    EXPECT_TRUE(ended(encoder)) << signal;
    leftAlone("signal " + std::to_string(signal) + " in the middle");
  }
}

// Where the file system has no unnamed files, the film is written under a
// hidden name, which every signal a handler sees removes, an internal
// check's abort included; a finished one takes the name and keeps the mode.
TEST_F(Recorder, WithoutUnnamedFilesTheHiddenOneGoesOnEveryEnding) {
  const std::string target = dir_ + "/match.mp4";
  const std::string said = dir_ + "/../velmora-record-test-" + std::to_string(getpid()) + ".err";
  auto run = [&](const std::vector<std::string>& span) {
    std::vector<std::string> argv = {
        "env",     "-u",      "DISPLAY", "LD_PRELOAD=" VELMORA_NO_UNNAMED_FILES,
        kRecorder, "--nodes", "120",     "--seed",
        "5",       "--size",  "160x120"};
    argv.insert(argv.end(), span.begin(), span.end());
    argv.insert(argv.end(), {"-o", target});
    return xtest::spawnProgram(argv, "", "", said);
  };
  for (int signal : {SIGINT, SIGQUIT, SIGPIPE, SIGABRT}) {
    { std::ofstream(target) << "an older recording"; }
    const pid_t recorder = run({});
    ASSERT_GT(recorder, 0);
    for (int i = 0; i < 1500 && files().size() < 2; ++i) xtest::pauseMs(20);
    ASSERT_EQ(files().size(), 2u) << "no hidden file to remove";
    kill(recorder, signal);
    int status = 0;
    ASSERT_TRUE(xtest::waitWithin(recorder, 10000, &status)) << signal;
    if (signal == SIGABRT) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal) << status;
    }
    EXPECT_EQ(files(), std::vector<std::string>{"match.mp4"}) << signal;
    EXPECT_EQ(xtest::readFile(target), "an older recording") << signal;
  }
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  const pid_t recorder = run({"--to-turn", "1"});
  int status = 0;
  ASSERT_TRUE(xtest::waitWithin(recorder, 60000, &status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << xtest::readFile(said);
  unlink(said.c_str());
  EXPECT_EQ(files(), std::vector<std::string>{"match.mp4"});
  EXPECT_GT(probe(target).frames, 20);
  struct stat written {};
  ASSERT_EQ(stat(target.c_str(), &written), 0);
  EXPECT_EQ(written.st_mode & 07777, 0640u);
}

// The game goes on without its font or with a picture it cannot read; a
// film without them would not be the game's: one line names the file, and
// nothing is written.
TEST_F(Recorder, AFilmWithoutItsFontOrAPictureIsRefused) {
  const fs::path build = fs::path(kRecorder).parent_path();
  const std::string data = dir_ + "/data";
  const std::string film = dir_ + "/film.png";
  auto refused = [&](const std::string& file) {
    std::string err;
    EXPECT_EQ(record({"--nodes", "120", "--seed", "5", "--size", "160x120", "--data-dir", data,
                      "-o", film},
                     &err),
              1)
        << file;
    EXPECT_EQ(linesOf(err).size(), 1u) << err;
    EXPECT_NE(err.find(file), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(film)) << file;
  };
  auto copyData = [&] {
    fs::remove_all(data);
    fs::create_directories(data);
    fs::copy(build / "Data", data + "/Data", fs::copy_options::recursive);
    fs::copy(build / "arial.glf", data + "/arial.glf");
  };
  copyData();
  fs::remove(data + "/arial.glf");
  refused("arial.glf");
  copyData();
  { std::ofstream(data + "/arial.glf", std::ios::trunc) << "not a font"; }
  refused("arial.glf");
  copyData();
  fs::remove(data + "/Data/medio.bmp");
  refused("Data/medio.bmp");
  copyData();
  fs::resize_file(data + "/Data/marmol.bmp", 100);
  refused("Data/marmol.bmp");
}

// The recorder, which draws with threads of Mesa's, ends all a program
// started with its match too: here a child in a session of its own, left
// by a program that exits at its first turn.
TEST_F(Recorder, NothingAProgramStartedOutlivesItsFilm) {
  const std::string army =
      "python3 " + std::string(VELMORA_TEST_ARMIES) + "/escaper.py setsid exit";
  std::string said;
  const int status = xtest::runProgram(
      {"env", "-u", "DISPLAY", "VELMORA_TEST_DIR=" + dir_, kRecorder, "--nodes", "120", "--seed",
       "3", "--esferas", army, "--from-turn", "1", "-o", dir_ + "/forfeit.png"},
      "", nullptr, &said, 120000);
  EXPECT_EQ(status, 0) << said;
  EXPECT_TRUE(fs::exists(dir_ + "/forfeit.png")) << said;
  const int pid = std::atoi(xtest::readFile(dir_ + "/setsid.left").c_str());
  ASSERT_GT(pid, 0) << said;
  EXPECT_NE(xtest::readFile("/proc/" + std::to_string(pid) + "/cmdline"), std::string("sleep\0"
                                                                                      "613\0",
                                                                                      10))
      << "the program's child " << pid << " outlived the film";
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

  // An empty entry of PATH is the working folder: its ffmpeg is the one run,
  // and a folder named ffmpeg before it is passed over, as the shell does.
  const std::string here = dir_ + "/here";
  fs::create_directory(here);
  writeScript(here + "/ffmpeg", "echo 'the ffmpeg of the working folder' >&2\nexit 1\n");
  fs::create_directories(dir_ + "/shadow/ffmpeg");
  const std::string said = dir_ + "/said";
  pid_t recorder = xtest::spawnProgram(
      {"env", "-u", "DISPLAY", "PATH=/nonexistent:" + dir_ + "/shadow::/nonexistent", kRecorder,
       "--nodes", "120", "--seed", "1", "--size", "160x120", "--to-turn", "1", "-o", "x.webm"},
      "", "", said, here);
  int status = 0;
  ASSERT_TRUE(xtest::waitWithin(recorder, 60000, &status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_NE(xtest::readFile(said).find("the ffmpeg of the working folder"), std::string::npos)
      << xtest::readFile(said);

  // A working folder gone: the message says it is that one.
  recorder = xtest::spawnProgram({"sh", "-c",
                                  "cd " + here + " && rm -r " + here + " && exec " + kRecorder +
                                      " --nodes 120 --seed 1 -o x.png"},
                                 "", "", said);
  ASSERT_TRUE(xtest::waitWithin(recorder, 60000, &status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(xtest::readFile(said),
            "velmora-record: cannot tell where x.png is: the working folder: No such file or "
            "directory\n");
}

}  // namespace
