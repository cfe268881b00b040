// Which overlay lines each state of the game shows, and their exact text.
#include "frame/overlay_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/strip_layout.h"
#include "match/match_control.h"
#include "match/match_name.h"
#include "match/match_timeline.h"
#include "render/glf_font.h"
#include "render/text_layout.h"
#include "state/game_state.h"

namespace {

// The texts of the lines the current state shows, in drawing order.
std::vector<std::string> shownLines() {
  std::vector<std::string> texts;
  for (int i = 0; i < game::kOverlayLineCount; ++i) {
    if (!game::kOverlayLines[i].shown()) continue;
    game::formatOverlayLine(game::kOverlayLines[i]);
    texts.emplace_back(game::textBuffer);
  }
  return texts;
}

const std::string kPrompt = "Pulse INTRO para Continuar" + std::string(22, ' ') + "Vel.: ";

class Overlay : public ::testing::Test {
 protected:
  void SetUp() override { game::resetGameState(); }
  void TearDown() override { game::resetGameState(); }

  void state(game::GamePhase phase, int awaiting, int running, int turnSide) {
    game::setGamePhase(phase);
    game::setAwaitingEnter(awaiting);
    game::setMatchRunning(running);
    game::setTurnSide(turnSide);
  }
};

TEST_F(Overlay, EntryScreenShowsItsFourLinesWithTheCount) {
  game::setNodeCount(120);
  state(game::NodeEntry, 0, 0, 1);
  const std::vector<std::string> want = {"Introduce el numero de NODOS",
                                         "( Numero >=120 y <=510 div. 3 y 5 )", "Numero:   120",
                                         "( + para subir, - para bajar, INTRO para comenzar )"};
  EXPECT_EQ(shownLines(), want);
  // An awaited Enter left over from an abandoned match shows no prompt here.
  state(game::NodeEntry, 1, 0, 1);
  game::setNodeCount(510);
  EXPECT_EQ(shownLines()[2], "Numero:   510");
  EXPECT_EQ(shownLines().size(), 4u);
}

TEST_F(Overlay, NothingWhileAMatchRunsOrIsPaused) {
  state(game::Playing, 0, 1, 2);
  EXPECT_TRUE(shownLines().empty());
  state(game::Playing, 0, 0, 1);
  EXPECT_TRUE(shownLines().empty());
}

TEST_F(Overlay, BetweenTurnsTheSideToMoveAndTheSpeed) {
  state(game::Playing, 1, 1, game::kTurnPiramides);
  EXPECT_EQ(shownLines(), (std::vector<std::string>{"Turno de las PIRAMIDES", kPrompt + "1.0"}));
  state(game::Playing, 1, 1, game::kTurnEsferas);
  game::setMoveSpeed(16);
  EXPECT_EQ(shownLines(), (std::vector<std::string>{"Turno de las ESFERAS", kPrompt + "16.0"}));
}

TEST_F(Overlay, WinnerLinesThenThePromptOnceTheTurnIsOver) {
  state(game::PiramidesWon, 0, 1, game::kTurnEsferas);
  EXPECT_EQ(shownLines(),
            (std::vector<std::string>{"FINAL !!!", "EL GANADOR ES EL BANDO DE LAS PIRAMIDES !!!"}));
  state(game::EsferasWon, 1, 1, game::kTurnPiramides);
  game::setMoveSpeed(4);
  EXPECT_EQ(shownLines(),
            (std::vector<std::string>{"FINAL !!!", "EL GANADOR ES EL BANDO DE LAS ESFERAS !!!",
                                      kPrompt + "4.0"}));
}

TEST_F(Overlay, EveryLineLiesInTheOverlayPlaneInsideTheView) {
  for (int i = 0; i < game::kOverlayLineCount; ++i) {
    const game::OverlayLine& line = game::kOverlayLines[i];
    EXPECT_EQ(line.z, -70) << i;
    // At 45 degrees and 4:3 the plane z = -70 shows x within 38.7, y within 29.
    EXPECT_GT(line.x, -38.7f) << i;
    EXPECT_LT(line.y, 29.0f) << i;
    EXPECT_GT(line.y, -29.0f) << i;
  }
}

// The info line, with its dark strip around it and the widest text it can
// have, lies in view and meets none of the game's own lines: in the same
// plane through the same projection, it then meets none at any field of
// view or window size either.
TEST_F(Overlay, TheInfoLineStaysInViewAndClearOfEveryOtherLine) {
  render::GlfFont font;
  render::GlfTexels texels;
  ASSERT_TRUE(render::readGlfFile(VELMORA_FONT_FILE, &font, &texels));
  struct Box {
    float left, top, right, bottom;
  };
  const game::InfoLinePlace& at = game::kInfoLine;
  const render::TextExtent widest = render::measureTextLine(
      font, "Partida 510/ffffffffE   Turno 2000   Piramides 102   Esferas 102");
  const float strip = 0.3f;
  const Box info{at.x - strip, at.y + strip, at.x + widest.width * at.scale + strip,
                 at.y - widest.height * at.scale - strip};
  EXPECT_EQ(at.z, -70);
  EXPECT_GT(info.left, -38.66f);
  EXPECT_LT(info.top, 28.99f);
  for (int i = 0; i < game::kOverlayLineCount; ++i) {
    const game::OverlayLine& line = game::kOverlayLines[i];
    game::setNodeCount(510);
    game::setMoveSpeed(16);
    game::formatOverlayLine(line);
    const render::TextExtent e = render::measureTextLine(font, game::textBuffer);
    const Box box{line.x, line.y, line.x + e.width, line.y - e.height};
    const bool apart = box.right < info.left || box.left > info.right || box.bottom > info.top ||
                       box.top < info.bottom;
    EXPECT_TRUE(apart) << "the info line meets \"" << game::textBuffer << "\"";
  }

  // Hidden, or on the entry screen with no match queued, it says nothing.
  game::setGamePhase(game::NodeEntry);
  game::setNodeCount(135);
  EXPECT_FALSE(game::formatInfoLine());
  game::setInfoLineShown(1);
  EXPECT_FALSE(game::formatInfoLine());
  game::MatchName queued;
  ASSERT_TRUE(game::parseMatchName("7eddc1d1E", &queued));
  game::queueNamedMatch(queued);
  ASSERT_TRUE(game::formatInfoLine());
  EXPECT_STREQ(game::textBuffer, "Partida 135/7eddc1d1E");
  EXPECT_EQ(game::windowTitle(), "Velmora - 135 nodos - 7eddc1d1E");
}

// The timeline strip, with its dark backing, lies inside the picture below
// every line of the game at its widest (the prompt at speed 16) and the info
// line; it shows with the info line over a match, and a pixel of a window
// of any shape finds the turn under it, the picture letterboxed in it, at
// any zoom; the pointer names the turn a click there seeks to, worked out
// anew as the strip grows under it, and none once it has left the window.
TEST_F(Overlay, TheTimelineStripStaysInViewAndClearOfEveryLine) {
  render::GlfFont font;
  render::GlfTexels texels;
  ASSERT_TRUE(render::readGlfFile(VELMORA_FONT_FILE, &font, &texels));
  const game::StripPlace& strip = game::kStrip;
  const float backing = game::kStripMargin;
  EXPECT_EQ(strip.z, -70);
  EXPECT_GT(strip.left - backing, -38.66f);
  EXPECT_LT(strip.right + backing, 38.66f);
  EXPECT_GT(strip.bottom - backing, -28.99f);
  EXPECT_LT(strip.bottom, strip.top);
  game::setNodeCount(510);
  game::setMoveSpeed(16);
  for (int i = 0; i < game::kOverlayLineCount; ++i) {
    const game::OverlayLine& line = game::kOverlayLines[i];
    game::formatOverlayLine(line);
    const render::TextExtent e = render::measureTextLine(font, game::textBuffer);
    EXPECT_LT(strip.top + backing, line.y - e.height)
        << "the strip meets \"" << game::textBuffer << "\"";
  }
  const game::InfoLinePlace& at = game::kInfoLine;
  const render::TextExtent info = render::measureTextLine(
      font, "Partida 510/ffffffffE   Turno 2000   Piramides 102   Esferas 102");
  EXPECT_LT(strip.top + backing, at.y - info.height * at.scale - backing);

  // Shown with the info line, over a match on screen only.
  game::setInfoLineShown(1);
  EXPECT_FALSE(game::stripShown()) << "no match yet";
  game::MatchName name;
  ASSERT_TRUE(game::parseMatchName("7eddc1d1E", &name));
  game::setNodeCount(120);
  game::queueNamedMatch(name);
  game::startMatch();
  EXPECT_TRUE(game::stripShown());
  game::setInfoLineShown(0);
  EXPECT_FALSE(game::stripShown());
  game::setInfoLineShown(1);

  const float halfWidth = 70 * 0.41421356f * 4 / 3;
  const float halfHeight = 70 * 0.41421356f;
  const float middle = (strip.top + strip.bottom) / 2;
  auto pixelAt = [&](const game::PictureInWindow& v, float x, float y) {
    return std::pair<int, int>{
        v.x + static_cast<int>((x / halfWidth + 1) / 2 * static_cast<float>(v.width)),
        v.y + static_cast<int>((1 - y / halfHeight) / 2 * static_cast<float>(v.height))};
  };
  // The pointer held still three quarters along names the turn under it as
  // the look-ahead makes the strip longer.
  const game::PictureInWindow screen = game::pictureOfViewport(0, 0, 1024, 768, 768);
  const auto late = pixelAt(screen, strip.left + (strip.right - strip.left) * 3 / 4, middle);
  game::setPointerPlace({true, late.first, late.second});
  const long long early = game::hoveredTurn(screen);
  EXPECT_EQ(early, game::stripTurnUnder(late.first, late.second, screen));
  game::computeTurns(game::kTurnLimit);
  const long long span = game::stripSpan();
  ASSERT_EQ(span, game::finalTurn());
  ASSERT_GE(span, 20);
  EXPECT_NEAR(static_cast<double>(game::hoveredTurn(screen)), span * 3 / 4.0, 1.0);
  EXPECT_NE(game::hoveredTurn(screen), early);

  // The game's own screen, a wide window with bars beside the picture and
  // tall ones with bars above and below, one of them a row taller above
  // (an odd extra height); zoomed in, which leaves the strip alone: the
  // pixel a quarter along the strip is a quarter of the match, on the
  // strip's middle and on the picture's last row; the prompt's middle and
  // the bars are off the strip.
  game::fieldOfView = 20;
  // The window's height and its viewport as camera::letterbox gives it, the
  // bar below counted first and the odd row left above.
  struct Window {
    int height;
    int x, y, width, pictureHeight;
  };
  for (const Window& w : {Window{768, 0, 0, 1024, 768}, Window{600, 300, 0, 800, 600},
                          Window{603, 0, 1, 800, 600}, Window{769, 0, 0, 1024, 768}}) {
    SCOPED_TRACE("window height " + std::to_string(w.height));
    const game::PictureInWindow picture =
        game::pictureOfViewport(w.x, w.y, w.width, w.pictureHeight, w.height);
    const auto quarter = pixelAt(picture, strip.left + (strip.right - strip.left) / 4, middle);
    const long long turn = game::stripTurnUnder(quarter.first, quarter.second, picture);
    EXPECT_NEAR(static_cast<double>(turn), span / 4.0, 1.0);
    const int lastRow = w.height - 1 - w.y;
    EXPECT_EQ(game::stripTurnUnder(quarter.first, lastRow, picture), turn) << "the last row";
    EXPECT_EQ(game::stripTurnUnder(quarter.first, lastRow + 1, picture), -1) << "under it";
    const auto start = pixelAt(picture, strip.left + 0.05f, middle);
    EXPECT_EQ(game::stripTurnUnder(start.first, start.second, picture), 0);
    const auto end = pixelAt(picture, strip.right - 0.05f, middle);
    EXPECT_EQ(game::stripTurnUnder(end.first, end.second, picture), span);
    const auto prompt = pixelAt(picture, 0, -26);
    EXPECT_EQ(game::stripTurnUnder(prompt.first, prompt.second, picture), -1);
    EXPECT_EQ(game::stripTurnUnder(picture.x / 2, quarter.second, picture), -1) << "the bar";
    float x = 0;
    float y = 0;
    ASSERT_TRUE(game::stripPointAt(quarter.first, quarter.second, picture, &x, &y));
    EXPECT_NEAR(y, middle, 0.2f);
    // The pointer there names the turn a click there seeks to; it names
    // none once it has left the window, or while the free camera holds it.
    game::setPointerPlace({true, quarter.first, lastRow});
    EXPECT_EQ(game::hoveredTurn(picture), turn);
    game::pointerCaptured = 1;
    EXPECT_EQ(game::hoveredTurn(picture), -1) << "captured";
    game::pointerCaptured = 0;
    game::setPointerPlace({});
    EXPECT_EQ(game::hoveredTurn(picture), -1) << "gone";
  }
  game::setInfoLineShown(0);
  EXPECT_EQ(game::stripTurnUnder(512, 760, screen), -1) << "hidden";
}

}  // namespace
