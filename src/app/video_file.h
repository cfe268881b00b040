// Where velmora-record's frames go. They are written to a temporary file
// beside the one asked for, through the ffmpeg program on a pipe for a video
// or straight as a PNG, and the temporary file takes the name asked for only
// once it is whole: a failure, a full disk or an interrupt leaves no file
// there, and a file that was there is replaced only by a complete new one.
// One output per process.
#pragma once

#include <cstdint>
#include <string>

#include "app/record_options.h"

namespace app {

// The program the video formats need, found on PATH; true for a PNG.
bool haveEncoder(RecordFormat format);

// Makes the temporary file and, for a video, starts ffmpeg writing it from
// frames of width x height at fps. False, with the reason, when it cannot.
bool openVideoFile(const RecordOptions& options, std::string* why);

// One frame, width * height RGBA pixels, the bottom row first: a video
// frame, or the picture of a PNG. False, with the reason, once the output
// has failed.
bool writeVideoFrame(const std::uint8_t* rgba, std::string* why);

// Ends the output and gives it its name. False, with the reason, when ffmpeg
// failed or the file could not be completed; the temporary file is gone then.
bool finishVideoFile(std::string* why);

// The bytes of the finished file.
long long videoFileBytes();

// Stops ffmpeg and removes the temporary file, if the output is not
// finished. Safe to call at any time, and again.
void abandonVideoFile();

}  // namespace app
