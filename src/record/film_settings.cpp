// The formats velmora-record writes, one table: each one's file name
// ending, its frame rates and what ffmpeg is told to encode it.
#include "record/film_settings.h"

#include <cstring>

namespace record {

namespace {

// mp4: H.264 in yuv420p, the index first, as browsers and phones want it.
constexpr const char* kMp4Encoder[] = {"-vf",       "vflip",      "-c:v", "libx264",  "-preset",
                                       "veryfast",  "-crf",       "20",   "-pix_fmt", "yuv420p",
                                       "-movflags", "+faststart", "-f",   "mp4",      nullptr};
// webm: VP9.
constexpr const char* kWebmEncoder[] = {"-vf",       "vflip", "-c:v",    "libvpx-vp9", "-crf",
                                        "33",        "-b:v",  "0",       "-deadline",  "realtime",
                                        "-cpu-used", "8",     "-row-mt", "1",          "-pix_fmt",
                                        "yuv420p",   "-f",    "webm",    nullptr};
// GIF: at most 640 pixels wide, through the palette made beforehand, the
// second input (video_file.cpp); dithered in a fixed pattern, which keeps
// still parts still, and only the rectangle that changed re-dithered. The
// colours are cut to 16 bits first: the palette filter remembers the entry
// it chose for each colour it meets, and over a long match the full 24
// bits fill its memory by hundreds of megabytes, and slow it down.
constexpr const char* kGifEncoder[] = {
    "-lavfi",
    "[0:v]vflip,scale='min(640,iw)':-2:flags=lanczos,format=rgb565le[v];"
    "[v][1:v]paletteuse=dither=bayer:bayer_scale=5:diff_mode=rectangle",
    "-f", "gif", nullptr};

constexpr FormatTraits kFormats[] = {
    {RecordFormat::kMp4, ".mp4", 60, 120, kMp4Encoder},
    {RecordFormat::kWebm, ".webm", 60, 120, kWebmEncoder},
    // A GIF's delays are whole hundredths of a second, and players stretch
    // any under two.
    {RecordFormat::kGif, ".gif", 20, 50, kGifEncoder},
    {RecordFormat::kPng, ".png", 60, 120, nullptr},
};

}  // namespace

const FormatTraits& traitsOf(RecordFormat format) {
  for (const FormatTraits& traits : kFormats) {
    if (traits.format == format) return traits;
  }
  return kFormats[0];
}

const char* extensionOf(RecordFormat format) { return traitsOf(format).extension; }

bool formatOfName(const char* name, RecordFormat* format) {
  const std::size_t length = std::strlen(name);
  for (const FormatTraits& traits : kFormats) {
    const std::size_t n = std::strlen(traits.extension);
    if (length > n && std::strcmp(name + length - n, traits.extension) == 0) {
      *format = traits.format;
      return true;
    }
  }
  return false;
}

}  // namespace record
