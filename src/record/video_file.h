// Where velmora-record's frames go: a file with no name in the folder of the
// file asked for (O_TMPFILE), written by the ffmpeg program, which reads the
// frames on a pipe and has the file as an inherited descriptor, or written
// here as a PNG. Only once it is whole is it linked into the folder and
// renamed over the file asked for; a failure, an interrupt or the process
// killed leaves no new file and a file that was there as it was (kill -9
// between the link and the rename alone would leave the hidden name). The
// link is made to a hidden name first because a link cannot replace a file,
// and rename(2) can, whole or not at all. Where the
// folder's file system cannot make a file with no name, a hidden one is made
// instead and removed on every ending a handler can see. One output per
// process.
#pragma once

#include <cstdint>
#include <string>

#include "record/film_settings.h"

namespace record {

// The program the video formats need, found on PATH as the shell finds a
// command (an empty entry is the working folder; a folder of that name is
// passed over) and kept for openVideoFile; true for a PNG.
bool haveEncoder(RecordFormat format);

// The file the output goes to: `path` with its symbolic links followed, so
// that a link keeps pointing where it did and the file it names gets the
// video. False, with the reason, when the links go round.
bool followLinks(const std::string& path, std::string* file, std::string* why);

// Whether the file the output goes to (`file`, its links followed) may be
// replaced by a film: it is a regular file or none yet, and its name is one
// its folder's file system takes. A FIFO, a device, a socket or a folder is
// never replaced. False, with the reason, naming it as `shown`.
bool outputCanBeReplaced(const std::string& shown, const std::string& file, std::string* why);

// Makes the file with no name beside `file` and starts ffmpeg writing it
// from frames of width x height at fps; for a GIF, the ffmpeg that makes its
// palette from the frames written until endPaletteFrames. False, with the
// reason, when it cannot.
bool openVideoFile(const RecordOptions& options, const std::string& file, std::string* why);

// One frame, width * height RGBA pixels, the bottom row first: a video
// frame, or the picture of a PNG. False, with the reason, once the output
// has failed.
bool writeVideoFrame(const std::uint8_t* rgba, std::string* why);

// For a GIF: the palette frames are all written; the palette is made and
// ffmpeg started on the GIF itself. False, with the reason, on a failure or
// once `interrupted` says so.
bool endPaletteFrames(bool (*interrupted)(), std::string* why);

// Ends the output and gives it its name. False, with the reason, when ffmpeg
// failed, the file could not be completed or `interrupted` said so before it
// took the name; nothing new is left then.
bool finishVideoFile(bool (*interrupted)(), std::string* why);

// The bytes of the finished file.
long long videoFileBytes();

// Stops ffmpeg and removes what it wrote, if the output is not finished.
// Safe to call at any time, and again.
void abandonVideoFile();

// The same for a signal handler that is about to end the process: only
// calls a handler may make.
void abandonVideoFileFromHandler();

}  // namespace record
