// PPM reading and the pixel measures of the test kit, on pictures made here
// byte by byte.
#include "support/rgb_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a PPM from a header given verbatim and samples, each written as its low byte, or as two
// bytes with the high byte first when `wide`.
std::string ppm(const std::string& header, const std::vector<int>& samples, bool wide = false) {
  std::string data = header;
  for (int s : samples) {
    if (wide) data.push_back(static_cast<char>(s >> 8));
    data.push_back(static_cast<char>(s & 0xff));
  }
  return data;
}

// A width x height picture of one colour.
xtest::RgbImage filled(int width, int height, xtest::Rgb colour) {
  xtest::RgbImage image;
  image.width = width;
  image.height = height;
  for (int i = 0; i < width * height; ++i) {
    image.bytes.push_back(static_cast<std::uint8_t>(colour.r));
    image.bytes.push_back(static_cast<std::uint8_t>(colour.g));
    image.bytes.push_back(static_cast<std::uint8_t>(colour.b));
  }
  return image;
}

// Writes in the same layout that pixelAt reads, with no bounds check.
void setPixel(xtest::RgbImage* image, int x, int y, xtest::Rgb c) {
  const std::size_t i = (static_cast<std::size_t>(y) * image->width + x) * 3;
  image->bytes[i] = static_cast<std::uint8_t>(c.r);
  image->bytes[i + 1] = static_cast<std::uint8_t>(c.g);
  image->bytes[i + 2] = static_cast<std::uint8_t>(c.b);
}

// The caller keeps the rectangle inside the image.
void fillRect(xtest::RgbImage* image, xtest::PixelRect r, xtest::Rgb c) {
  for (int y = r.y; y < r.y + r.height; ++y) {
    for (int x = r.x; x < r.x + r.width; ++x) setPixel(image, x, y, c);
  }
}

void expectPixel(const xtest::RgbImage& image, int x, int y, int r, int g, int b) {
  const xtest::Rgb c = xtest::pixelAt(image, x, y);
  EXPECT_EQ(c.r, r) << "at " << x << "," << y;
  EXPECT_EQ(c.g, g) << "at " << x << "," << y;
  EXPECT_EQ(c.b, b) << "at " << x << "," << y;
}

TEST(PpmParsing, ReadsRowsInOrderPastCommentsAndScalesSmallMaxvals) {
  xtest::RgbImage image;
  std::string why;
  ASSERT_TRUE(xtest::parsePpm(
      ppm("P6\n# written by hand\n2 # width\n2\n255\n", {1, 2, 3, 4, 5, 6, 7, 8, 9, 250, 251, 252}),
      &image, &why))
      << why;
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.height, 2);
  expectPixel(image, 0, 0, 1, 2, 3);
  expectPixel(image, 1, 0, 4, 5, 6);
  expectPixel(image, 0, 1, 7, 8, 9);
  expectPixel(image, 1, 1, 250, 251, 252);

  // Samples of 0..15 stretched to 0..255; the data byte 10 ('\n') right
  // after the header is a sample, not more whitespace.
  ASSERT_TRUE(xtest::parsePpm(ppm("P6 1 1 15\n", {10, 15, 0}), &image, &why)) << why;
  // 10 scales to (10 * 255 + 7) / 15 = 170, 15 to 255, and 0 stays 0.
  expectPixel(image, 0, 0, 170, 255, 0);
}

TEST(PpmParsing, WideSamplesAreBigEndianAndScaledToEightBits) {
  xtest::RgbImage image;
  std::string why;
  const std::vector<int> samples = {0xffff, 0x8080, 0x0000, 0x00ff, 0x7fff, 0x0101};
  ASSERT_TRUE(xtest::parsePpm(ppm("P6\n2 1\n65535\n", samples, true), &image, &why)) << why;
  // 0xffff gives 255; 0x8080 (32896) gives (32896 * 255 + 32767) / 65535 = 128.
  expectPixel(image, 0, 0, 255, 128, 0);
  // 0x00ff and 0x0101 both round to 1, and 0x7fff to 127, which shows the rounding on both sides
  // of a half.
  expectPixel(image, 1, 0, 1, 127, 1);
}

TEST(PpmParsing, RejectsWhatIsNotAWholeP6) {
  const std::vector<int> onePixel = {1, 2, 3};
  // Each case fails a different check: the magic, a missing or non-digit header number (the '-' of
  // a negative width), the size or maxval limits, the byte after maxval, or too few sample bytes
  // for two-byte samples.
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"", "empty"},
      {ppm("P3\n1 1\n255\n", onePixel), "ASCII PPM"},
      {ppm("P5\n1 1\n255\n", {1}), "grey PGM"},
      {"P6\n1 1\n", "no maxval"},
      {"P6\n1 1\n255", "nothing after maxval"},
      {ppm("P6\n0 1\n255\n", onePixel), "zero width"},
      {ppm("P6\n1 0\n255\n", onePixel), "zero height"},
      {ppm("P6\n-1 1\n255\n", onePixel), "negative width"},
      {ppm("P6\n1 1\n0\n", onePixel), "maxval 0"},
      {ppm("P6\n1 1\n65536\n", {1, 2, 3, 4, 5, 6}), "maxval past 16 bits"},
      {ppm("P6\n99999999999 1\n255\n", onePixel), "absurd width"},
      {ppm("P6\n2 1\n255\n", {1, 2, 3, 4, 5}), "one byte short"},
      {ppm("P6\n1 1\n65535\n", {1, 2, 3}), "wide samples given narrow"},
      {ppm("P6\n1 1\n255x", onePixel), "no whitespace before the samples"},
  };
  for (const auto& [data, what] : bad) {
    xtest::RgbImage image;
    std::string why;
    EXPECT_FALSE(xtest::parsePpm(data, &image, &why)) << what;
    // Every refusal must also say why.
    EXPECT_FALSE(why.empty()) << what;
  }
}

TEST(PixelMeasures, CountOnlyTheRectanglesPartInsideTheImage) {
  xtest::RgbImage image = filled(4, 3, {0, 0, 0});
  setPixel(&image, 0, 0, {255, 255, 255});
  // Off white by 15, 5 and 20, all within the tolerance of 24, so it counts as white.
  setPixel(&image, 3, 2, {240, 250, 235});
  setPixel(&image, 1, 1, {255, 255, 200});  // too yellow to pass for white

  EXPECT_EQ(xtest::countPixels(image, {0, 0, 4, 3}, xtest::nearWhite), 2);
  EXPECT_EQ(xtest::countPixels(image, {1, 0, 3, 3}, xtest::nearWhite), 1);
  // Clipped to the single pixel (0, 0), the rectangle holds only the pure white one.
  EXPECT_EQ(xtest::countPixels(image, {-5, -5, 6, 6}, xtest::nearWhite), 1);
  EXPECT_EQ(xtest::countPixels(image, {3, 2, 100, 100}, xtest::nearWhite), 1);
  // Starting at x = 4, the image's width, leaves nothing inside.
  EXPECT_EQ(xtest::countPixels(image, {4, 0, 2, 2}, xtest::nearWhite), 0);
  // A negative width is taken as zero, so nothing is counted.
  EXPECT_EQ(xtest::countPixels(image, {0, 0, -2, 3}, xtest::nearWhite), 0);
  // All 12 pixels except the three that were set.
  EXPECT_EQ(xtest::countPixels(image, {0, 0, 4, 3},
                               [](xtest::Rgb c) { return c.r == 0 && c.g == 0 && c.b == 0; }),
            9);
}

TEST(PixelMeasures, MeanColourOfTheClippedRectangle) {
  xtest::RgbImage image = filled(3, 2, {10, 20, 30});
  setPixel(&image, 2, 1, {250, 0, 130});
  const xtest::MeanColour all = xtest::meanColour(image, {0, 0, 3, 2});
  // Five pixels of the fill plus the one set pixel, over six.
  EXPECT_DOUBLE_EQ(all.r, (5 * 10 + 250) / 6.0);
  EXPECT_DOUBLE_EQ(all.g, (5 * 20 + 0) / 6.0);
  EXPECT_DOUBLE_EQ(all.b, (5 * 30 + 130) / 6.0);

  // Clipped to the one corner pixel, the mean is that pixel itself.
  const xtest::MeanColour corner = xtest::meanColour(image, {2, 1, 10, 10});
  EXPECT_DOUBLE_EQ(corner.r, 250);
  EXPECT_DOUBLE_EQ(corner.g, 0);
  EXPECT_DOUBLE_EQ(corner.b, 130);

  const xtest::MeanColour outside = xtest::meanColour(image, {3, 0, 2, 2});
  // The rectangle starts at the right edge, so the mean stays zero.
  EXPECT_DOUBLE_EQ(outside.r + outside.g + outside.b, 0);
}

TEST(PixelMeasures, DifferingFractionHonoursTheToleranceOnEveryChannel) {
  const xtest::RgbImage a = filled(4, 5, {100, 100, 100});
  xtest::RgbImage b = a;
  EXPECT_DOUBLE_EQ(xtest::differingFraction(a, b, 0), 0.0);

  setPixel(&b, 3, 4, {100, 100, 110});
  setPixel(&b, 0, 0, {95, 100, 100});
  // Blue is off by 10 and red by 5; at tolerance 5, only the 10 exceeds it, since equal counts as
  // near.
  EXPECT_DOUBLE_EQ(xtest::differingFraction(a, b, 0), 2 / 20.0);
  EXPECT_DOUBLE_EQ(xtest::differingFraction(a, b, 5), 1 / 20.0);
  EXPECT_DOUBLE_EQ(xtest::differingFraction(a, b, 10), 0.0);
  EXPECT_DOUBLE_EQ(xtest::differingFraction(b, a, 5), 1 / 20.0);

  // Different sizes give 1 even when any colour would pass.
  EXPECT_DOUBLE_EQ(xtest::differingFraction(a, filled(5, 4, {100, 100, 100}), 255), 1.0);
}

// On a dark board, what the monkey must not take for a match that moves and
// what it must.
TEST(PixelMeasures, ChangedInSeveralPlacesOnlyWhenTheChangeIsSpreadOut) {
  const xtest::Rgb white = {250, 250, 250};
  // 256 x 192 is 8 x 6 whole squares.
  const xtest::RgbImage board = filled(256, 192, {20, 24, 40});

  // A block cursor over the corner of four squares, and a thin one inside one.
  xtest::RgbImage cursor = board;
  // Spans x 26..37 and y 20..43, split 6 + 6 by 12 + 12 across the corner of four squares, so 72
  // changed pixels in each.
  fillRect(&cursor, {26, 20, 12, 24}, white);
  // 28 pixels, below the 32 needed, inside one square.
  fillRect(&cursor, {200, 100, 2, 14}, white);
  EXPECT_EQ(xtest::changedCells(board, cursor, {}), 4);
  EXPECT_FALSE(xtest::changedInSeveralPlaces(board, cursor, {}));

  // A line of text coming up in its band, as the prompt does after a turn.
  xtest::RgbImage line = board;
  // Thirty 3 x 22 bars at x 40..214, all in square row 3 (y 96..127).
  for (int x = 40; x < 220; x += 6) fillRect(&line, {x, 100, 3, 22}, white);
  // Covers x 36..225 and y 96..131, so every bar is left out.
  const xtest::PixelRect band = {36, 96, 190, 36};
  EXPECT_EQ(xtest::changedCells(board, line, {band}), 0);
  EXPECT_FALSE(xtest::changedInSeveralPlaces(board, line, {band}));
  // Unmasked, columns 1 to 6 of row 3 each get four or more bars of 66 pixels.
  EXPECT_TRUE(xtest::changedInSeveralPlaces(board, line, {}));

  // Three pieces of 12 px, the size of those on the largest board, each a
  // node further on; the text line comes up meanwhile.
  xtest::RgbImage before = board;
  xtest::RgbImage after = line;
  for (const int x : {10, 106, 202}) {
    fillRect(&before, {x, 40, 12, 12}, {200, 40, 40});
    fillRect(&after, {x, 72, 12, 12}, {200, 40, 40});
  }
  // Each piece leaves one square in row 1 (y 40..51) and enters one in row 2 (y 72..83), in
  // columns 0, 3 and 6: six squares of 144 pixels each.
  EXPECT_EQ(xtest::changedCells(before, after, {band}), 6);
  EXPECT_TRUE(xtest::changedInSeveralPlaces(before, after, {band}));

  // A size mismatch counts every square of b: 64 x 33 rounds up to 2 by 2.
  EXPECT_EQ(xtest::changedCells(board, filled(64, 33, {20, 24, 40}), {}), 2 * 2);
}

}  // namespace
