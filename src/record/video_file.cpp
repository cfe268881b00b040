// The output is opened with O_TMPFILE in the folder of the file asked for,
// so that it has no name until it is whole, and the rename at the end stays
// within one file system and is whole or nothing. ffmpeg has it as
// descriptor 3 and writes /proc/self/fd/3, a file it can seek in as mp4's
// index wants; its messages go to a file in memory (memfd), read back to
// say why it failed. ffmpeg runs in a process group of its own, so that an
// interrupt from the terminal reaches velmora-record alone, which then
// stops it, and it is killed with velmora-record should that die first.
#include "record/video_file.h"

#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace record {

namespace {

// The descriptors ffmpeg finds its output and a GIF's palette on.
constexpr int kOutputFd = 3;
constexpr int kPaletteFd = 4;
constexpr int kLinkHops = 40;  // as the kernel allows

struct VideoFile {
  RecordOptions options;
  std::string target;  // the file asked for, its links followed
  std::string folder;
  int file = -1;  // the output: with no name, or the hidden one
  bool unnamed = false;
  pid_t encoder = -1;
  int pipe = -1;
  int messages = -1;  // ffmpeg's stderr, in memory
  int palette = -1;   // a GIF's palette, a PNG in memory
  std::vector<std::uint8_t> rows;
  long long bytes = 0;
};

VideoFile gVideo;

// What a signal handler needs, in plain memory: the hidden name while there
// is one (empty otherwise), and ffmpeg while it runs.
char gHiddenName[PATH_MAX + 1] = "";
// ffmpeg, as haveEncoder found it on PATH from the folder the recorder was
// started in, which is not the one it works in.
std::string gEncoderPath;
volatile pid_t gEncoder = -1;

const int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string errorText(int error) { return std::strerror(error); }

void setHiddenName(const std::string& name) {
  const std::size_t n = std::min(name.size(), sizeof gHiddenName - 1);
  std::memcpy(gHiddenName, name.data(), n);
  gHiddenName[n] = '\0';
}

// The frames' description, common to every ffmpeg run.
std::vector<std::string> encoderInput(const RecordOptions& o) {
  return {"ffmpeg",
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
}

// A GIF's palette, made from the frames written before the GIF's own, to a
// PNG on ffmpeg's stdout: the colours of the first frame and of what changes
// from one to the next, as the GIF will be scaled.
std::vector<std::string> paletteArguments(const RecordOptions& o) {
  std::vector<std::string> a = encoderInput(o);
  const std::vector<std::string> tail = {
      "-vf",   "vflip,scale='min(640,iw)':-2:flags=lanczos,palettegen=stats_mode=diff",
      "-f",    "image2pipe",
      "-c:v",  "png",
      "pipe:1"};
  a.insert(a.end(), tail.begin(), tail.end());
  return a;
}

std::vector<std::string> videoArguments(const RecordOptions& o) {
  std::vector<std::string> a = encoderInput(o);
  if (o.format == RecordFormat::kGif) {
    const std::vector<std::string> palette = {"-f", "png_pipe", "-i",
                                              "/proc/self/fd/" + std::to_string(kPaletteFd)};
    a.insert(a.end(), palette.begin(), palette.end());
  }
  for (const char* const* arg = traitsOf(o.format).encoder; *arg != nullptr; ++arg) {
    a.push_back(*arg);
  }
  a.push_back("/proc/self/fd/" + std::to_string(kOutputFd));
  return a;
}

// In the child: `from` onto `to`, inherited through exec; the sources were
// first copied above every target, closed on exec, so that none is
// overwritten before use and none but the targets reaches ffmpeg.
void handDown(int from, int to) {
  if (from < 0) return;
  dup2(from, to);
}

// Starts ffmpeg with `args`, its stdout on `out` (or /dev/null).
bool startEncoder(const std::vector<std::string>& args, int out, std::string* why) {
  int ends[2];
  if (ftruncate(gVideo.messages, 0) != 0 || lseek(gVideo.messages, 0, SEEK_SET) != 0 ||
      ::pipe2(ends, O_CLOEXEC) != 0) {
    *why = "cannot make a pipe to ffmpeg: " + errorText(errno);
    return false;
  }
  // A frame is megabytes: a pipe of the largest size an unprivileged
  // process may ask for hands it over in far fewer turns than the default.
  fcntl(ends[1], F_SETPIPE_SZ, 1 << 20);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    const int high = 10;
    const int input = fcntl(ends[0], F_DUPFD_CLOEXEC, high);
    const int output =
        out >= 0 ? fcntl(out, F_DUPFD_CLOEXEC, high) : open("/dev/null", O_WRONLY | O_CLOEXEC);
    const int messages = fcntl(gVideo.messages, F_DUPFD_CLOEXEC, high);
    const int file = fcntl(gVideo.file, F_DUPFD_CLOEXEC, high);
    const int palette =
        gVideo.palette >= 0 && out < 0 ? fcntl(gVideo.palette, F_DUPFD_CLOEXEC, high) : -1;
    handDown(input, STDIN_FILENO);
    handDown(output, STDOUT_FILENO);
    handDown(messages, STDERR_FILENO);
    handDown(file, kOutputFd);
    handDown(palette, kPaletteFd);
    execv(gEncoderPath.c_str(), argv.data());
    const std::string failed = "cannot run " + gEncoderPath + ": " + errorText(errno) + "\n";
    if (write(STDERR_FILENO, failed.data(), failed.size()) < 0) _exit(126);
    _exit(127);
  }
  close(ends[0]);
  if (child < 0) {
    *why = "cannot start ffmpeg: " + errorText(errno);
    close(ends[1]);
    return false;
  }
  gVideo.encoder = child;
  gEncoder = child;
  gVideo.pipe = ends[1];
  return true;
}

// The last line ffmpeg wrote, to say why it failed.
std::string encoderComplaint() {
  std::string text;
  char block[4096];
  off_t at = 0;
  for (ssize_t n; (n = pread(gVideo.messages, block, sizeof block, at)) > 0; at += n) {
    text.append(block, static_cast<std::size_t>(n));
  }
  std::string last;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    while (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) last = line;
    start = end + 1;
  }
  return last.empty() ? "it said nothing" : last;
}

void stopEncoder() {
  if (gVideo.encoder <= 0) return;
  kill(gVideo.encoder, SIGKILL);
  while (waitpid(gVideo.encoder, nullptr, 0) < 0 && errno == EINTR) {
  }
  gVideo.encoder = -1;
  gEncoder = -1;
}

// Closes ffmpeg's input and waits for it to end: true when it ended well.
// An interrupt meanwhile stops it.
bool endEncoder(bool (*interrupted)(), std::string* why) {
  close(gVideo.pipe);
  gVideo.pipe = -1;
  int status = 0;
  while (waitpid(gVideo.encoder, &status, 0) < 0) {
    if (errno != EINTR) break;
    if (interrupted()) {
      stopEncoder();
      *why = "interrupted";
      return false;
    }
  }
  gVideo.encoder = -1;
  gEncoder = -1;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  *why = "ffmpeg failed (status " + std::to_string(code) + "): " + encoderComplaint();
  return false;
}

// With SIGPIPE held back: a write to an ffmpeg that has died fails with
// EPIPE, and the signal it raised is taken off, so that it is not taken for
// an ending from outside.
bool writeAll(int fd, const std::uint8_t* bytes, std::size_t size) {
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigset_t before;
  sigprocmask(SIG_BLOCK, &pipeSignal, &before);
  bool ok = true;
  while (ok && size > 0) {
    const ssize_t written = write(fd, bytes, size);
    ok = written >= 0;
    if (ok) {
      bytes += written;
      size -= static_cast<std::size_t>(written);
    }
  }
  const int error = errno;
  if (!ok && error == EPIPE) {
    const timespec now{};
    sigtimedwait(&pipeSignal, nullptr, &now);
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  errno = error;
  return ok;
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
  const int fd = dup(gVideo.file);
  std::FILE* out = fd >= 0 ? fdopen(fd, "wb") : nullptr;
  if (out == nullptr) {
    if (fd >= 0) close(fd);
    *why = "cannot write the picture: " + errorText(errno);
    return false;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(w);
  png.height = static_cast<png_uint_32>(h);
  png.format = PNG_FORMAT_RGB;
  int written = png_image_write_to_stdio(&png, out, 0, rgb.data(), 0, nullptr);
  std::string complaint = png.message;
  png_image_free(&png);
  if (std::fclose(out) != 0 && written != 0) {
    written = 0;
    complaint = errorText(errno);
  }
  if (written == 0) *why = "cannot write the picture: " + complaint;
  return written != 0;
}

// A name no file has beside the target, for the moment between the link
// and the rename.
std::string freshHiddenName(int attempt) {
  return gVideo.folder + "/.velmora-record-" + std::to_string(getpid()) + "-" +
         std::to_string(attempt);
}

// Gives the unnamed file a hidden name in its folder.
bool linkHidden(std::string* why) {
  const std::string self = "/proc/self/fd/" + std::to_string(gVideo.file);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = freshHiddenName(attempt);
    setHiddenName(name);
    int linked = linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
    if (linked != 0 && errno == ENOENT) {  // no /proc
      linked = linkat(gVideo.file, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
    }
    if (linked == 0) return true;
    gHiddenName[0] = '\0';
    if (errno != EEXIST) break;
  }
  *why = "cannot complete " + gVideo.options.output + ": " + errorText(errno);
  return false;
}

// The file's mode: the old file's, if there is one, or a new file's.
void giveMode() {
  struct stat old {};
  if (stat(gVideo.target.c_str(), &old) == 0) {
    fchmod(gVideo.file, old.st_mode & 07777);
    if (fchown(gVideo.file, old.st_uid, old.st_gid) != 0) {
      // Not the old owner's to give: the file is the user's own then.
    }
    return;
  }
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(gVideo.file, 0666 & ~mask);
}

sigset_t endingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kEndingSignals) sigaddset(&set, signal);
  return set;
}

}  // namespace

bool haveEncoder(RecordFormat format) {
  if (format == RecordFormat::kPng) return true;
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    std::string folder = folders.substr(start, end - start);
    // An empty entry, or a relative one, is in the folder the recorder was
    // started from; the encoder starts later, from another.
    if (folder.empty() || folder[0] != '/') {
      char here[4096];
      if (getcwd(here, sizeof here) == nullptr) {
        start = end + 1;
        continue;
      }
      folder = folder.empty() ? here : std::string(here) + "/" + folder;
    }
    // As the shell looks a command up: a folder of that name is passed over.
    const std::string candidate = folder + "/ffmpeg";
    struct stat what {};
    if (stat(candidate.c_str(), &what) == 0 && S_ISREG(what.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      gEncoderPath = candidate;
      return true;
    }
    start = end + 1;
  }
  return false;
}

bool followLinks(const std::string& path, std::string* file, std::string* why) {
  std::string at = path;
  for (int hop = 0; hop < kLinkHops; ++hop) {
    struct stat link {};
    if (lstat(at.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
      *file = at;
      return true;
    }
    std::vector<char> to(static_cast<std::size_t>(PATH_MAX) + 1);
    const ssize_t n = readlink(at.c_str(), to.data(), to.size() - 1);
    if (n < 0) break;
    const std::string next(to.data(), static_cast<std::size_t>(n));
    at = next[0] == '/' ? next : folderOf(at) + "/" + next;
  }
  *why = "cannot follow the links of " + path + ": " + errorText(errno != 0 ? errno : ELOOP);
  return false;
}

bool outputCanBeReplaced(const std::string& shown, const std::string& file, std::string* why) {
  struct stat target {};
  if (stat(file.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
    const char* kind = S_ISDIR(target.st_mode)                              ? "a folder"
                       : S_ISFIFO(target.st_mode)                           ? "a FIFO"
                       : S_ISSOCK(target.st_mode)                           ? "a socket"
                       : S_ISCHR(target.st_mode) || S_ISBLK(target.st_mode) ? "a device"
                                                                            : "not a regular file";
    *why = shown + " is " + kind + "; only a regular file is written, and never in its place";
    return false;
  }
  // The whole name is taken by the file system before a frame is filmed,
  // not refused by the rename at the end.
  const std::string folder = folderOf(file);
  const std::size_t slash = file.rfind('/');
  const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  const long longestName = pathconf(folder.c_str(), _PC_NAME_MAX);
  const bool nameTooLong = longestName > 0 && name.size() > static_cast<std::size_t>(longestName);
  if (nameTooLong || file.size() >= PATH_MAX) {
    *why = shown + ": " + errorText(ENAMETOOLONG);
    return false;
  }
  return true;
}

bool openVideoFile(const RecordOptions& options, const std::string& file, std::string* why) {
  abandonVideoFile();
  gVideo = VideoFile{};
  gVideo.options = options;
  gVideo.target = file;
  gVideo.folder = folderOf(file);
  if (!outputCanBeReplaced(options.output, file, why)) return false;
  gVideo.file = open(gVideo.folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  gVideo.unnamed = gVideo.file >= 0;
  if (gVideo.file < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    std::string pattern = gVideo.folder + "/.velmora-record-XXXXXX";
    gVideo.file = mkostemp(&pattern[0], O_CLOEXEC);
    if (gVideo.file >= 0) setHiddenName(pattern);
  }
  if (gVideo.file < 0) {
    *why = "cannot write in " + gVideo.folder + ": " + errorText(errno);
    return false;
  }
  if (options.format == RecordFormat::kPng) return true;
  gVideo.messages = memfd_create("ffmpeg messages", MFD_CLOEXEC);
  if (gVideo.messages < 0) {
    *why = "cannot keep ffmpeg's messages: " + errorText(errno);
    return false;
  }
  if (options.format == RecordFormat::kGif) {
    gVideo.palette = memfd_create("palette", MFD_CLOEXEC);
    if (gVideo.palette < 0) {
      *why = "cannot keep the palette: " + errorText(errno);
      return false;
    }
    return startEncoder(paletteArguments(options), gVideo.palette, why);
  }
  return startEncoder(videoArguments(options), -1, why);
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

bool endPaletteFrames(bool (*interrupted)(), std::string* why) {
  if (!endEncoder(interrupted, why)) return false;
  struct stat palette {};
  if (fstat(gVideo.palette, &palette) != 0 || palette.st_size == 0) {
    *why = "ffmpeg made no palette: " + encoderComplaint();
    return false;
  }
  return startEncoder(videoArguments(gVideo.options), -1, why);
}

bool finishVideoFile(bool (*interrupted)(), std::string* why) {
  if (gVideo.options.format != RecordFormat::kPng && !endEncoder(interrupted, why)) {
    abandonVideoFile();
    return false;
  }
  giveMode();
  struct stat written {};
  if (fstat(gVideo.file, &written) != 0) {
    *why = "cannot complete " + gVideo.options.output + ": " + errorText(errno);
    abandonVideoFile();
    return false;
  }
  // From the last look at the interrupts to the rename, the signals wait:
  // one that comes meanwhile finds the file in place, as after the end.
  const sigset_t signals = endingSignals();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &signals, &before);
  bool done = !interrupted();
  if (!done) *why = "interrupted";
  // Looked at again: what took the file's place while it was filmed is not
  // renamed over either.
  if (done) done = outputCanBeReplaced(gVideo.options.output, gVideo.target, why);
  if (done && gVideo.unnamed) done = linkHidden(why);
  if (done && rename(gHiddenName, gVideo.target.c_str()) != 0) {
    *why = "cannot complete " + gVideo.options.output + ": " + errorText(errno);
    done = false;
  }
  if (done) gHiddenName[0] = '\0';
  abandonVideoFile();
  sigprocmask(SIG_SETMASK, &before, nullptr);
  gVideo.bytes = done ? static_cast<long long>(written.st_size) : 0;
  return done;
}

long long videoFileBytes() { return gVideo.bytes; }

void abandonVideoFile() {
  if (gVideo.pipe >= 0) {
    close(gVideo.pipe);
    gVideo.pipe = -1;
  }
  stopEncoder();
  if (gHiddenName[0] != '\0') {
    unlink(gHiddenName);
    gHiddenName[0] = '\0';
  }
  for (int* fd : {&gVideo.file, &gVideo.messages, &gVideo.palette}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

void abandonVideoFileFromHandler() {
  const pid_t encoder = gEncoder;
  if (encoder > 0) kill(encoder, SIGKILL);
  if (gHiddenName[0] != '\0') unlink(gHiddenName);
}

}  // namespace record
