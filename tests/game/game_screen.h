// Where the game's overlay lines land on the 1024 x 768 screen, and the
// measures the end-to-end tests make of a screenshot of the game.
#pragma once

#include <utility>

#include "support/rgb_image.h"

namespace gametest {

// The screen rectangle of a line of overlay text whose top-left corner is at
// eye-space (x, y) and which ends at eye-space x `right` (the overlay plane
// z = -70 at the default 45-degree field of view shows x within 38.66 and y
// within 28.99).
xtest::PixelRect overlayBand(float x, float y, float right);

// The lines of the entry screen (0..3), the turn line, the speed prompt,
// and the two winner lines.
xtest::PixelRect entryBand(int line);
xtest::PixelRect turnBand();
xtest::PixelRect promptBand();
xtest::PixelRect finalBand();
xtest::PixelRect winnerBand();
// The speed at the right end of the prompt, which only the prompt shows
// there.
xtest::PixelRect speedBand();
// The line saying why the loser forfeited, on the winner's band; and the
// line saying which side's program is thinking, in the prompt's place.
xtest::PixelRect forfeitBand();
xtest::PixelRect thinkingBand();
// The info line, small in the top-left corner.
xtest::PixelRect infoBand();
// The timeline strip along the bottom, and the pixel of its middle line a
// share (0..1) of its length from its left end.
xtest::PixelRect stripBand();
std::pair<int, int> stripPoint(double share);  // x, y
// The column of the strip's marker of the turn on screen, white through the
// strip's height, with the strip `rowsDown` rows below the game's screen's
// (a window's bar above the picture); -1 without one.
int stripMarkerX(const xtest::RgbImage& image, int rowsDown = 0);

// Pixels of the overlay's white text in a rectangle.
int textPixels(const xtest::RgbImage& image, xtest::PixelRect rect);

// Near-white pixels of `after` that were not near-white in `before`.
int newTextPixels(const xtest::RgbImage& before, const xtest::RgbImage& after,
                  xtest::PixelRect rect);

// Near-white pixels outside the given bands.
int textPixelsOutside(const xtest::RgbImage& image, const xtest::PixelRect* bands, int count);

// Pixels whose colour leans clearly to one channel: a piece's role colour.
int roleColouredPixels(const xtest::RgbImage& image, xtest::PixelRect rect, int channel);

}  // namespace gametest
