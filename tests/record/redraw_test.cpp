// The recorder's frames with the scene kept and redrawn only where it
// changed, or drawn in motion with the backdrop laid first, are the very
// bytes of the frames drawn whole (VELMORA_REDRAW=full): named matches at
// three board sizes, in every view, the orbit and the glide among them, at
// three picture shapes, with and without the info line and the timeline
// strip under it, through seeks and wins; and a match against a program,
// live and replayed from its trace. The raw frames are hashed as they leave
// for the encoder, by a stand-in for ffmpeg. Whole matches in the orbit and
// the glide are drawn twice a frame, kept and whole (VELMORA_REDRAW=check).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/processes.h"

namespace {

namespace fs = std::filesystem;

struct Film {
  const char* name;
  std::vector<std::string> args;
};

void PrintTo(const Film& film, std::ostream* os) { *os << film.name; }

// Each sees pieces move with the camera still, and the first frame of a
// seek (--from-turn); some play on into the win.
const Film kFilms[] = {
    {"Top120",
     {"--nodes", "120", "--match", "7eddc1d1E", "--from-turn", "12", "--to-turn", "14", "--speed",
      "4", "--view", "top"}},
    {"ObliqueInfoWin120Wide",
     {"--nodes", "120", "--match", "7eddc1d1E", "--from-turn", "18", "--speed", "16", "--view",
      "oblique", "--info", "--size", "1400x600"}},
    {"Free285",
     {"--nodes", "285", "--seed", "9", "--from-turn", "3", "--to-turn", "5", "--speed", "8",
      "--view", "free", "--info"}},
    {"Orbit120",
     {"--nodes", "120", "--match", "7eddc1d1E", "--from-turn", "16", "--to-turn", "17", "--speed",
      "16", "--view", "orbit", "--size", "640x480"}},
    {"Glide120",
     {"--nodes", "120", "--match", "7eddc1d1E", "--from-turn", "12", "--to-turn", "14", "--speed",
      "4", "--view", "glide", "--info"}},
    {"Orbit510",
     {"--nodes", "510", "--seed", "3", "--from-turn", "6", "--to-turn", "7", "--speed", "16",
      "--view", "orbit"}},
    {"Oblique510Large",
     {"--nodes", "510", "--seed", "3", "--to-turn", "2", "--speed", "16", "--view", "oblique",
      "--size", "1920x1080"}},
    {"TopInfo510",
     {"--nodes", "510", "--seed", "3", "--from-turn", "6", "--to-turn", "8", "--speed", "16",
      "--view", "top", "--info"}},
    {"TopInfoWin510",
     {"--nodes", "510", "--match", "00000309P", "--from-turn", "49", "--speed", "16", "--view",
      "top", "--info"}},
};

class Frames : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/velmora-redraw-test.XXXXXX";
    dir_ = mkdtemp(pattern);
    // Takes the frames as ffmpeg would, and keeps their hash and length.
    std::ofstream(dir_ + "/ffmpeg") << "#!/bin/bash\n"
                                       "for last; do :; done\n"
                                       "tee >(wc -c > \"$FRAMES_FILE.bytes\") | md5sum > "
                                       "\"$FRAMES_FILE.md5\"\n"
                                       "wait\n"
                                       ": > \"$last\"\n";
    fs::permissions(dir_ + "/ffmpeg", fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The hash and length of the raw frames of a film made in this mode.
  std::string framesOf(const Film& film, const std::string& mode, const std::string& tag = "") {
    const std::string file = dir_ + "/" + mode + tag;
    std::vector<std::string> argv = {"env",
                                     "-u",
                                     "DISPLAY",
                                     "VELMORA_REDRAW=" + mode,
                                     "FRAMES_FILE=" + file,
                                     "PATH=" + dir_ + ":/usr/bin:/bin",
                                     VELMORA_RECORD_PATH,
                                     "--pause",
                                     "0.1",
                                     "-o",
                                     file + ".mp4"};
    argv.insert(argv.end(), film.args.begin(), film.args.end());
    std::string out, err;
    EXPECT_EQ(xtest::runProgram(argv, "", &out, &err, 240000), 0) << err;
    std::string md5 = xtest::readFile(file + ".md5");
    const long long bytes = std::atoll(xtest::readFile(file + ".bytes").c_str());
    EXPECT_GT(bytes, 20LL * 640 * 480 * 4) << mode << ": too few frames to compare";
    return md5.substr(0, 32) + " " + std::to_string(bytes);
  }

  // The count of frames compared and of those that differed, as the
  // recorder says it at its end with VELMORA_REDRAW=check.
  void checkFrames(const std::vector<std::string>& args, long long* compared, long long* differed) {
    std::vector<std::string> argv = {"env",
                                     "-u",
                                     "DISPLAY",
                                     "VELMORA_REDRAW=check",
                                     "FRAMES_FILE=" + dir_ + "/check",
                                     "PATH=" + dir_ + ":/usr/bin:/bin",
                                     VELMORA_RECORD_PATH,
                                     "-o",
                                     dir_ + "/check.mp4"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string err;
    ASSERT_EQ(xtest::runProgram(argv, "", nullptr, &err, 400000), 0) << err;
    const std::string said = "VELMORA_REDRAW=check: ";
    const std::size_t at = err.rfind(said);
    ASSERT_NE(at, std::string::npos) << err;
    ASSERT_EQ(std::sscanf(err.c_str() + at + said.size(),
                          "%lld kept frames compared, %lld differed", compared, differed),
              2)
        << err;
  }

  std::string dir_;
};

class KeptScene : public Frames, public testing::WithParamInterface<Film> {};

// A match against a program, filmed as it plays, and filmed again from the
// simulator's trace of it, with no program run: the same frames, the scene
// kept or drawn whole.
TEST_F(Frames, AMatchAgainstAProgramReplayedIsTheMatchFilmedLive) {
  const std::string army = "python3 " + std::string(VELMORA_TEST_ARMIES) + "/wanderer.py";
  const std::vector<std::string> span = {"--from-turn", "18",     "--to-turn", "21",    "--speed",
                                         "8",           "--view", "oblique",   "--info"};
  Film live{"live", {"--nodes", "165", "--match", "0000beefE", "--esferas", army}};
  live.args.insert(live.args.end(), span.begin(), span.end());
  std::string trace;
  ASSERT_EQ(xtest::runProgram({VELMORA_SIM_PATH, "--nodes", "165", "--match", "0000beefE",
                               "--esferas", army, "--trace"},
                              "", &trace, nullptr),
            0);
  ASSERT_NE(trace.find("\nmoves 19 ESFERAS"), std::string::npos) << "no program turn filmed";
  std::ofstream(dir_ + "/match.trace") << trace;
  Film replayed{"replayed", {"--replay", dir_ + "/match.trace"}};
  replayed.args.insert(replayed.args.end(), span.begin(), span.end());
  const std::string whole = framesOf(live, "full", "-live");
  EXPECT_EQ(framesOf(live, "partial", "-live"), whole);
  EXPECT_EQ(framesOf(replayed, "partial", "-replayed"), whole);
}

TEST_P(KeptScene, FramesAreTheWholeRedrawsBytes) {
  const Film& film = GetParam();
  const std::string whole = framesOf(film, "full");
  const std::string kept = framesOf(film, "partial");
  EXPECT_EQ(kept, whole);
}

// Whole matches, from the set-up to the win, with the camera in motion in
// every frame: each frame drawn as the kept scene draws it and drawn whole in
// its place, the two compared.
TEST_F(Frames, WholeMatchesInTheOrbitAndTheGlideAreDrawnAsWhole) {
  const std::vector<std::string> common = {"--speed", "16", "--pause", "0.2", "--fps", "15"};
  const std::vector<std::vector<std::string>> films = {
      {"--nodes", "120", "--match", "7eddc1d1E", "--view", "orbit", "--size", "640x480"},
      {"--nodes", "120", "--match", "7eddc1d1E", "--view", "glide", "--size", "800x600"},
      {"--nodes", "285", "--seed", "9", "--view", "orbit", "--info"},
  };
  for (std::vector<std::string> film : films) {
    SCOPED_TRACE(film[3] + " " + film[5]);
    film.insert(film.end(), common.begin(), common.end());
    long long compared = 0, differed = -1;
    checkFrames(film, &compared, &differed);
    EXPECT_EQ(differed, 0);
    // Every frame is compared but the first, which is kept.
    EXPECT_GT(compared, 200);
  }
}

// A program's drawings, in every view, are damage as pieces are: the kept
// scene's frames are the whole redraw's while 300 marks and arrows and 4
// notes come, change and go each of its turns; and VELMORA_REDRAW=check
// finds no frame of a whole match of the hunter, which draws, that differs
// from its whole redraw.
class Drawings : public Frames, public testing::WithParamInterface<const char*> {};

TEST_P(Drawings, AreRedrawnWhereTheyChangeAsTheWholeRedrawDrawsThem) {
  const std::string view = GetParam();
  const std::string painter = "python3 " + std::string(VELMORA_TEST_ARMIES) + "/painter.py 300 4";
  const Film drawn{
      "drawn",
      {"--nodes", "150", "--match", "94418f03P", "--esferas", painter, "--drawings", "--from-turn",
       "3", "--to-turn", "6", "--speed", "16", "--view", view, "--size", "800x600"}};
  const std::string whole = framesOf(drawn, "full", "-drawn");
  EXPECT_EQ(framesOf(drawn, "partial", "-drawn"), whole);

  long long compared = 0, differed = -1;
  checkFrames({"--nodes", "120", "--match", "7eddc1d1E", "--esferas", VELMORA_HUNTER_PATH,
               "--drawings", "--speed", "16", "--pause", "0", "--view", view, "--size", "640x480"},
              &compared, &differed);
  EXPECT_EQ(differed, 0);
  EXPECT_GT(compared, 300);
}

INSTANTIATE_TEST_SUITE_P(Views, Drawings,
                         testing::Values("top", "oblique", "free", "orbit", "glide"));

INSTANTIATE_TEST_SUITE_P(Films, KeptScene, testing::ValuesIn(kFilms),
                         [](const testing::TestParamInfo<Film>& info) { return info.param.name; });

}  // namespace
