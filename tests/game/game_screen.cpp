// The overlay's geometry on screen and the colour tests of the game's
// pictures.
#include "game/game_screen.h"

#include <algorithm>
#include <cmath>

namespace gametest {

namespace {

constexpr double kPi = 3.14159265358979;
// With the 45-degree field of view this is 70 × tan 22.5°, about 28.99, the largest |y| visible on
// the overlay plane; the next line widens it by the 1024:768 aspect to about 38.66.
const double kHalfHeight = 70 * std::tan(22.5 * kPi / 180);  // eye units at z = -70
const double kHalfWidth = kHalfHeight * 1024 / 768;
constexpr int kGlyphRows = 36;  // a line of text and its descenders: under 2.7 eye units

// Eye-space x maps linearly onto 0..1024 columns, with 0 at column 512, and the cast truncates: x
// = -14 gives 512 - 185.4, so column 326. Eye-space y points up while rows count down, hence the
// minus: y = 27 gives row 26.
int screenX(float x) { return static_cast<int>(512 + x / kHalfWidth * 512); }
int screenY(float y) { return static_cast<int>(384 - y / kHalfHeight * 384); }

}  // namespace

// The text's extent is padded by 4 columns on each side and 2 rows above, and clipped to the
// screen's left and right edges. The height is always kGlyphRows, whatever the line.
xtest::PixelRect overlayBand(float x, float y, float right) {
  const int left = std::max(0, screenX(x) - 4);
  const int top = std::max(0, screenY(y) - 2);
  return {left, top, std::min(1024, screenX(right) + 4) - left, kGlyphRows};
}

xtest::PixelRect entryBand(int line) {
  // The two tables hold one entry per entry-screen line, so `line` must be 0..3.
  const float ys[] = {26.6f, 23.6f, 17.6f, 11.6f};
  const float xs[] = {-32.8f, -32.8f, -26.8f, -32.8f};
  return overlayBand(xs[line], ys[line], 38.6f);
}

// The turn and FINAL lines are centred; the prompt runs to the right edge.
xtest::PixelRect turnBand() { return overlayBand(-13, 28.6f, 13); }
xtest::PixelRect promptBand() { return overlayBand(-14.8f, -25.6f, 38.6f); }
xtest::PixelRect finalBand() { return overlayBand(-4, 6, 4); }
xtest::PixelRect winnerBand() { return overlayBand(-25.2f, 0, 25.2f); }
xtest::PixelRect forfeitBand() { return overlayBand(-25, -6, 25); }
xtest::PixelRect speedBand() { return overlayBand(24, -25.6f, 38.6f); }
xtest::PixelRect thinkingBand() { return overlayBand(-14.8f, -25.6f, 20); }
// The rectangle starts at the screen's corner, so its size is the corner point itself, 326 × 26
// pixels.
xtest::PixelRect infoBand() { return {0, 0, screenX(-14), screenY(27)}; }

// The timeline strip's graph spans x -37.6..37.6 and y -28.2..-28.86.
xtest::PixelRect stripBand() {
  const int top = screenY(-28.2f);
  return {screenX(-37.6f), top, screenX(37.6f) - screenX(-37.6f), screenY(-28.86f) - top};
}

std::pair<int, int> stripPoint(double share) {
  // A share of 0.5 lands at x = 0, column 512. The row is the strip's middle, y = -28.53, which is
  // row 761.
  const double x = -37.6 + 75.2 * share;
  return {static_cast<int>(std::floor(512 + x / kHalfWidth * 512)), screenY(-28.53f)};
}

int stripMarkerX(const xtest::RgbImage& image, int rowsDown) {
  const xtest::PixelRect band = stripBand();
  int columns = 0;
  int sum = 0;
  // Only columns that are near-white through the strip's whole height count, and the result is
  // their mean column in integer division.
  for (int x = band.x; x < band.x + band.width; ++x) {
    if (xtest::countPixels(image, {x, band.y + rowsDown, 1, band.height}, xtest::nearWhite) ==
        band.height) {
      ++columns;
      sum += x;
    }
  }
  return columns == 0 ? -1 : sum / columns;
}

int textPixels(const xtest::RgbImage& image, xtest::PixelRect rect) {
  return xtest::countPixels(image, rect, xtest::nearWhite);
}

int newTextPixels(const xtest::RgbImage& before, const xtest::RgbImage& after,
                  xtest::PixelRect rect) {
  int count = 0;
  // Both loops are clipped to `after`'s size, and `before` is read at the same coordinates.
  for (int y = std::max(0, rect.y); y < std::min(after.height, rect.y + rect.height); ++y) {
    for (int x = std::max(0, rect.x); x < std::min(after.width, rect.x + rect.width); ++x) {
      if (xtest::nearWhite(xtest::pixelAt(after, x, y)) &&
          !xtest::nearWhite(xtest::pixelAt(before, x, y))) {
        ++count;
      }
    }
  }
  return count;
}

int textPixelsOutside(const xtest::RgbImage& image, const xtest::PixelRect* bands, int count) {
  int inside = 0;
  for (int i = 0; i < count; ++i) inside += textPixels(image, bands[i]);
  return textPixels(image, {0, 0, image.width, image.height}) - inside;
}

int roleColouredPixels(const xtest::RgbImage& image, xtest::PixelRect rect, int channel) {
  return xtest::countPixels(image, rect, [channel](xtest::Rgb c) {
    const int v[3] = {c.r, c.g, c.b};
    const int others = std::max(v[(channel + 1) % 3], v[(channel + 2) % 3]);
    // The chosen channel (0 red, 1 green, 2 blue) must be at least 40 and at least 20 above the
    // larger other channel. For example, (30, 40, 90) counts for blue, since 90 ≥ 40 + 20.
    return v[channel] >= 40 && v[channel] >= others + 20;
  });
}

}  // namespace gametest
