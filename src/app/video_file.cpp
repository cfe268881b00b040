// The temporary file is "<folder>/.<name>.XXXXXX", made by mkstemp in the
// folder of the file asked for, so that the rename at the end stays within
// one file system and is whole or nothing. ffmpeg runs in a process group of
// its own: an interrupt from the terminal reaches velmora-record alone,
// which then stops ffmpeg and removes what it wrote.
#include "app/video_file.h"

#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace app {

namespace {

struct VideoFile {
  RecordOptions options;
  std::string temporary;  // empty once renamed or removed
  pid_t encoder = -1;
  int pipe = -1;
  std::string encoderLog;  // where ffmpeg's complaints go
  std::vector<std::uint8_t> rows;
  long long bytes = 0;
};

VideoFile gVideo;

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string errorText(int error) { return std::strerror(error); }

// The encoder's settings for each video format. The GIF is made at 20
// frames a second and at most 640 pixels wide, with a palette made for the
// whole video, to stay small enough to show in a README.
std::vector<std::string> encoderArguments(const RecordOptions& o, const std::string& file) {
  std::vector<std::string> a = {"ffmpeg",
                                "-hide_banner",
                                "-loglevel",
                                "error",
                                "-y",
                                "-f",
                                "rawvideo",
                                "-pix_fmt",
                                "rgb0",
                                "-s",
                                std::to_string(o.width) + "x" + std::to_string(o.height),
                                "-framerate",
                                std::to_string(o.fps),
                                "-i",
                                "pipe:0"};
  const std::vector<std::string> tail[] = {
      // mp4: H.264 in yuv420p, the index first, as browsers and phones want it.
      {"-vf", "vflip", "-c:v", "libx264", "-preset", "veryfast", "-crf", "20", "-pix_fmt",
       "yuv420p", "-movflags", "+faststart", "-f", "mp4"},
      // webm: VP9.
      {"-vf", "vflip", "-c:v", "libvpx-vp9", "-crf", "33", "-b:v", "0", "-deadline", "realtime",
       "-cpu-used", "8", "-row-mt", "1", "-pix_fmt", "yuv420p", "-f", "webm"},
      {"-vf",
       "vflip,fps=20,scale='min(640,iw)':-2:flags=lanczos,split[a][b];[a]palettegen=stats_mode="
       "diff[p];[b][p]paletteuse=dither=bayer:bayer_scale=5:diff_mode=rectangle",
       "-f", "gif"},
  };
  const std::vector<std::string>& chosen = tail[static_cast<int>(o.format)];
  a.insert(a.end(), chosen.begin(), chosen.end());
  a.push_back(file);
  return a;
}

bool startEncoder(std::string* why) {
  char log[] = "/tmp/velmora-record-ffmpeg.XXXXXX";
  const int logFd = mkstemp(log);
  if (logFd < 0) {
    *why = "cannot make a file for ffmpeg's messages: " + errorText(errno);
    return false;
  }
  gVideo.encoderLog = log;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    *why = "cannot make a pipe to ffmpeg: " + errorText(errno);
    close(logFd);
    return false;
  }
  // A frame is megabytes: a pipe of the largest size an unprivileged
  // process may ask for hands it over in far fewer turns than the default.
  fcntl(ends[1], F_SETPIPE_SZ, 1 << 20);
  const std::vector<std::string> args = encoderArguments(gVideo.options, gVideo.temporary);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    dup2(ends[0], STDIN_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(logFd, STDERR_FILENO);
    execvp("ffmpeg", argv.data());
    _exit(127);
  }
  close(ends[0]);
  close(logFd);
  if (child < 0) {
    *why = "cannot start ffmpeg: " + errorText(errno);
    close(ends[1]);
    return false;
  }
  gVideo.encoder = child;
  gVideo.pipe = ends[1];
  return true;
}

// The last line ffmpeg wrote, to say why it failed.
std::string encoderComplaint() {
  std::FILE* file = std::fopen(gVideo.encoderLog.c_str(), "r");
  std::string last;
  if (file != nullptr) {
    char line[512];
    while (std::fgets(line, sizeof line, file) != nullptr) {
      if (line[0] != '\n') last = line;
    }
    std::fclose(file);
  }
  while (!last.empty() && (last.back() == '\n' || last.back() == '\r')) last.pop_back();
  return last.empty() ? "it said nothing" : last;
}

// 0 when ffmpeg ended well.
int waitForEncoder() {
  int status = 0;
  while (waitpid(gVideo.encoder, &status, 0) < 0 && errno == EINTR) {
  }
  gVideo.encoder = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool writeAll(int fd, const std::uint8_t* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// The picture as an RGB PNG, the rows turned top first; libpng's defaults
// write the same bytes for the same picture every time.
bool writePng(const std::uint8_t* rgba, std::string* why) {
  const int w = gVideo.options.width;
  const int h = gVideo.options.height;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* from = rgba + static_cast<std::size_t>(h - 1 - y) * w * 4;
    std::uint8_t* to = rgb.data() + static_cast<std::size_t>(y) * w * 3;
    for (int x = 0; x < w; ++x) {
      to[3 * x] = from[4 * x];
      to[3 * x + 1] = from[4 * x + 1];
      to[3 * x + 2] = from[4 * x + 2];
    }
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(w);
  png.height = static_cast<png_uint_32>(h);
  png.format = PNG_FORMAT_RGB;
  const int written =
      png_image_write_to_file(&png, gVideo.temporary.c_str(), 0, rgb.data(), 0, nullptr);
  const std::string complaint = png.message;
  png_image_free(&png);
  if (written == 0) *why = "cannot write the picture: " + complaint;
  return written != 0;
}

}  // namespace

bool haveEncoder(RecordFormat format) {
  if (format == RecordFormat::kPng) return true;
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    const std::string candidate = folders.substr(start, end - start) + "/ffmpeg";
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

bool openVideoFile(const RecordOptions& options, std::string* why) {
  gVideo = VideoFile{};
  gVideo.options = options;
  struct stat target {};
  if (stat(options.output.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) {
    *why = options.output + " is a folder";
    return false;
  }
  std::string pattern = folderOf(options.output) + "/." + nameOf(options.output) + ".XXXXXX";
  const int fd = mkstemp(&pattern[0]);
  if (fd < 0) {
    *why = "cannot write in " + folderOf(options.output) + ": " + errorText(errno);
    return false;
  }
  close(fd);
  gVideo.temporary = pattern;
  if (options.format == RecordFormat::kPng) return true;
  return startEncoder(why);
}

bool writeVideoFrame(const std::uint8_t* rgba, std::string* why) {
  if (gVideo.options.format == RecordFormat::kPng) return writePng(rgba, why);
  const std::size_t size = static_cast<std::size_t>(gVideo.options.width) *
                           static_cast<std::size_t>(gVideo.options.height) * 4;
  if (writeAll(gVideo.pipe, rgba, size)) return true;
  *why = errno == EPIPE ? "ffmpeg stopped: " + encoderComplaint()
                        : "cannot hand ffmpeg a frame: " + errorText(errno);
  return false;
}

bool finishVideoFile(std::string* why) {
  if (gVideo.options.format != RecordFormat::kPng) {
    close(gVideo.pipe);
    gVideo.pipe = -1;
    const int status = waitForEncoder();
    if (status != 0) {
      *why = "ffmpeg failed (status " + std::to_string(status) + "): " + encoderComplaint();
      abandonVideoFile();
      return false;
    }
  }
  // mkstemp's file is the owner's alone; the finished one is as any other.
  const mode_t mask = umask(0);
  umask(mask);
  struct stat written {};
  if (chmod(gVideo.temporary.c_str(), 0666 & ~mask) != 0 ||
      stat(gVideo.temporary.c_str(), &written) != 0 ||
      rename(gVideo.temporary.c_str(), gVideo.options.output.c_str()) != 0) {
    *why = "cannot complete " + gVideo.options.output + ": " + errorText(errno);
    abandonVideoFile();
    return false;
  }
  gVideo.temporary.clear();
  gVideo.bytes = static_cast<long long>(written.st_size);
  abandonVideoFile();  // nothing left of it but ffmpeg's messages
  return true;
}

long long videoFileBytes() { return gVideo.bytes; }

void abandonVideoFile() {
  if (gVideo.pipe >= 0) {
    close(gVideo.pipe);
    gVideo.pipe = -1;
  }
  if (gVideo.encoder > 0) {
    kill(gVideo.encoder, SIGKILL);
    waitForEncoder();
  }
  if (!gVideo.temporary.empty()) {
    unlink(gVideo.temporary.c_str());
    gVideo.temporary.clear();
  }
  if (!gVideo.encoderLog.empty()) {
    unlink(gVideo.encoderLog.c_str());
    gVideo.encoderLog.clear();
  }
}

}  // namespace app
