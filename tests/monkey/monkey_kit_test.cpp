// The monkey's own parts, without a display: its moves must replay from a
// seed and leave nothing held, and its reading of the sanitizers' log must
// see every error and tell our leaks from the libraries'.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "monkey/monkey_moves.h"
#include "monkey/sanitizer_report.h"

namespace {

// Two generators seeded 42 must produce the same move at each of 3000 steps, and seed 43 must
// produce a different one in more than 2900 of them. Within one move, every keydown or mousedown
// needs exactly one matching release, and over the whole run a fixed list of keys and held inputs
// must each appear.
TEST(MonkeyMoves, ReplayFromTheSeedAndReleaseEverythingTheyPress) {
  monkey::Random a(42);
  monkey::Random b(42);
  monkey::Random other(43);
  int differing = 0;
  std::set<std::string> pressed;
  for (int n = 0; n < 3000; ++n) {
    const monkey::Move move = monkey::nextMove(a);
    // Drawing from b and from other on every step, alongside a, keeps all three streams at the
    // same position, so a mismatch at step n belongs to move n itself.
    ASSERT_EQ(monkey::describe(move), monkey::describe(monkey::nextMove(b))) << n;
    if (monkey::describe(move) != monkey::describe(monkey::nextMove(other))) ++differing;

    // Each move gets a fresh set of held inputs, so anything still pressed when the move ends
    // fails the check below; no key or button stays down from one move into the next.
    std::set<std::string> held;
    for (const monkey::Action& action : move.actions) {
      // An action with no xdotool arguments is only a pause, and its length must not be negative.
      if (action.xdotool.empty()) {
        EXPECT_GE(action.pauseMs, 0);
        continue;
      }
      const std::string& command = action.xdotool[0];
      for (std::size_t i = 1; i < action.xdotool.size(); ++i) {
        // The driver ends the game with Esc itself, after judging it.
        EXPECT_NE(action.xdotool[i], "Escape") << monkey::describe(move);
        // For a plain "key" command, every argument except "--delay" and the number after it is a
        // key name. For example, {"key","--delay","150","F1"} records only "F1".
        if (command == "key" && action.xdotool[i] != "--delay" &&
            action.xdotool[i - 1] != "--delay")
          pressed.insert(action.xdotool[i]);
      }
      // Commands starting with "key" (keydown, keyup) get the label "held key X", and all others
      // get "held button X". X is the last argument, so presses and releases of the same input
      // share one label.
      const std::string what =
          (command.rfind("key", 0) == 0 ? "held key " : "held button ") + action.xdotool.back();
      if (command == "keydown" || command == "mousedown") {
        // insert reports false when this key or button is pressed again while it is still held.
        EXPECT_TRUE(held.insert(what).second) << "pressed twice: " << monkey::describe(move);
        pressed.insert(what);
      } else if (command == "keyup" || command == "mouseup") {
        // erase returns 1 only for an input that is held at this point, so releasing something not
        // held counts as a failure.
        EXPECT_EQ(held.erase(what), 1u) << "released unheld: " << monkey::describe(move);
      }
    }
    EXPECT_TRUE(held.empty()) << "left held: " << monkey::describe(move);
  }
  // Moves from a different seed may sometimes match by chance, but in no more than 100 of the 3000
  // steps.
  EXPECT_GT(differing, 2900);
  // Every key of the game, held arrows and both buttons come up.
  for (const char* key : {"Return",
                          "plus",
                          "minus",
                          "F1",
                          "F2",
                          "F5",
                          "1",
                          "2",
                          "3",
                          "z",
                          "x",
                          "Next",
                          "Prior",
                          "Home",
                          "End",
                          "Tab",
                          "held key Up",
                          "held key Left",
                          "held button 1",
                          "held button 3"}) {
    // pressed is a set, so a count of 1 means the input came up at least once in the 3000 moves.
    EXPECT_EQ(pressed.count(key), 1u) << key;
  }
}

// The shapes below are those GCC 12's sanitizers write.
const std::vector<std::string> kOurs = {"/home/v/src/", "velmora_asan"};

// The log holds a UBSan runtime error, an ASan heap overflow, and a SEGV with its DEADLYSIGNAL
// line just before it. The reader must return these as three errors, in log order, each carrying
// its source location.
TEST(SanitizerLog, EveryErrorIsSeenWithItsStack) {
  const std::string log =
      "/home/v/src/match/turn_driver.cpp:88:12: runtime error: signed integer overflow: "
      "2147483647 + 1 cannot be represented in type 'int'\n"
      "    #0 0x55d0 in game::advance() /home/v/src/match/turn_driver.cpp:88\n"
      "SUMMARY: UndefinedBehaviorSanitizer: undefined-behavior "
      "/home/v/src/match/turn_driver.cpp:88\n"
      "=================================================================\n"
      "==7==ERROR: AddressSanitizer: heap-buffer-overflow on address 0x6020 at pc 0x55d1\n"
      "READ of size 4 at 0x6020 thread T0\n"
      "    #0 0x55d1 in board::walk() /home/v/src/board/grid.cpp:40\n"
      "SUMMARY: AddressSanitizer: heap-buffer-overflow /home/v/src/board/grid.cpp:40 in walk\n"
      "AddressSanitizer:DEADLYSIGNAL\n"
      "=================================================================\n"
      "==7==ERROR: AddressSanitizer: SEGV on unknown address 0x000000000000\n"
      "    #0 0x55d2 in render::draw() /home/v/src/render/board_scene.cpp:12\n"
      "SUMMARY: AddressSanitizer: SEGV /home/v/src/render/board_scene.cpp:12 in draw\n";
  // kOurs marks our code in two ways: by the source folder in a frame's path, and by the game
  // binary's name.
  const monkey::SanitizerReport report = monkey::readSanitizerLog(log, kOurs);
  ASSERT_EQ(report.errors.size(), 3u);
  EXPECT_NE(report.errors[0].find("turn_driver.cpp:88"), std::string::npos);
  EXPECT_NE(report.errors[1].find("heap-buffer-overflow"), std::string::npos);
  EXPECT_NE(report.errors[1].find("grid.cpp:40"), std::string::npos);
  // The signal's announcement and its report are one error.
  EXPECT_NE(report.errors[2].find("DEADLYSIGNAL"), std::string::npos);
  EXPECT_NE(report.errors[2].find("board_scene.cpp:12"), std::string::npos);
  EXPECT_TRUE(report.leaks.empty());
}

// The log has three leak blocks and a suppression table with two rows, and no error report.
TEST(SanitizerLog, LeaksAreOursOnlyWithAFrameOfOurCodeAndSuppressionsAreCounted) {
  const std::string log =
      "=================================================================\n"
      "==9==ERROR: LeakSanitizer: detected memory leaks\n"
      "\n"
      "Direct leak of 64 byte(s) in 1 object(s) allocated from:\n"
      "    #0 0x7f11 in operator new(unsigned long) "
      "../../../../src/libsanitizer/asan/asan_new_delete.cpp:95\n"
      "    #1 0x55d3 in board::replaceBoard() /home/v/src/board/grid.cpp:77\n"
      "\n"
      "Indirect leak of 4096 byte(s) in 2 object(s) allocated from:\n"
      "    #0 0x7f12 in __interceptor_calloc "
      "../../../../src/libsanitizer/asan/asan_malloc_linux.cpp:77\n"
      "    #1 0x7f13  (/usr/lib/x86_64-linux-gnu/libxcb.so.1+0x1234)\n"
      "\n"
      "Direct leak of 8 byte(s) in 1 object(s) allocated from:\n"
      "    #0 0x7f14 in malloc ../../../../src/libsanitizer/asan/asan_malloc_linux.cpp:69\n"
      "    #1 0x55d4  (/home/v/build/velmora_asan+0x9abc)\n"
      "\n"
      "-----------------------------------------------------\n"
      "Suppressions used:\n"
      "  count      bytes template\n"
      "      8    3147488 swrast_dri.so\n"
      "      1         72 libX11.so\n"
      "-----------------------------------------------------\n"
      "\n"
      "SUMMARY: AddressSanitizer: 4168 byte(s) leaked in 4 allocation(s).\n";
  const monkey::SanitizerReport report = monkey::readSanitizerLog(log, kOurs);
  EXPECT_TRUE(report.errors.empty());
  ASSERT_EQ(report.leaks.size(), 3u);
  EXPECT_TRUE(report.leaks[0].ours);
  // Both stack lines of the block are kept as frames, including the allocator's own frame.
  EXPECT_EQ(report.leaks[0].frames.size(), 2u);
  EXPECT_EQ(report.leaks[0].headline, "Direct leak of 64 byte(s) in 1 object(s) allocated from:");
  // Our folder's name inside the sanitizer's own path does not make it ours.
  EXPECT_FALSE(report.leaks[1].ours);
  // The third leak has no source path at all. It counts as ours because its frame names the binary
  // velmora_asan, the second entry of kOurs.
  EXPECT_TRUE(report.leaks[2].ours);
  ASSERT_EQ(report.suppressed.size(), 2u);
  // The row "8    3147488 swrast_dri.so" is read as count, bytes and pattern, and the column
  // header above it is not taken as a row.
  EXPECT_EQ(report.suppressed[0].count, 8);
  EXPECT_EQ(report.suppressed[0].bytes, 3147488);
  EXPECT_EQ(report.suppressed[0].pattern, "swrast_dri.so");
  EXPECT_EQ(report.suppressed[1].pattern, "libX11.so");
}

}  // namespace
