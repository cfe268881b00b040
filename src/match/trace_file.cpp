// The trace's destination, opened. A path is first read as the name of a
// descriptor this process holds, since the shell hands its redirections and
// its >(...) over that way: opening such a name again would open the file
// behind it anew, at its start, and the trace would then empty a log the
// user pointed it at with >>. Any other path is opened without blocking, so
// that a FIFO nobody reads is said rather than waited on for ever.
#include "match/trace_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace game {

namespace {

// Links followed on the way to a descriptor's name (/dev/stdout is one link
// from /proc/self/fd/1), and the longest descriptor number read.
constexpr int kMostLinks = 8;
constexpr std::size_t kMostDigits = 9;

std::string realPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

// Whether `folder` is the folder of this process's descriptors, or of this
// thread's.
bool isDescriptorFolder(const std::string& folder) {
  const std::string real = realPath(folder);
  return !real.empty() &&
         (real == realPath("/proc/self/fd") || real == realPath("/proc/thread-self/fd"));
}

bool isNumber(const std::string& name) {
  return !name.empty() && name.size() <= kMostDigits &&
         name.find_first_not_of("0123456789") == std::string::npos;
}

// The descriptor `path` names, or -1: a number in the folder of this
// process's descriptors, reached by the path itself (/dev/fd/3,
// /proc/self/fd/3) or through links (/dev/stdout, a link of the user's).
int descriptorNamed(const char* path) {
  std::string at = path;
  for (int link = 0; link <= kMostLinks; ++link) {
    const std::size_t slash = at.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : at.substr(0, slash));
    const std::string name = slash == std::string::npos ? at : at.substr(slash + 1);
    if (isNumber(name) && isDescriptorFolder(folder)) return std::atoi(name.c_str());
    char target[PATH_MAX];
    const ssize_t length = readlink(at.c_str(), target, sizeof target - 1);
    if (length <= 0) return -1;
    target[length] = '\0';
    at = target[0] == '/' ? std::string(target) : folder + "/" + target;
  }
  return -1;
}

// Closes `fd` after a failure, keeping the failure's errno.
TraceOpening failedWith(int fd) {
  const int error = errno;
  close(fd);
  errno = error;
  return TraceOpening::kFailed;
}

TraceOpening streamOf(int fd, std::FILE** file) {
  *file = fdopen(fd, "w");
  return *file != nullptr ? TraceOpening::kOpened : failedWith(fd);
}

// A copy of the descriptor, which shares its offset and its flags with the
// shell's: the trace goes where the descriptor stands.
TraceOpening copyDescriptor(int fd, std::FILE** file) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0) return TraceOpening::kFailed;
  if ((flags & O_ACCMODE) == O_RDONLY) {
    errno = EBADF;
    return TraceOpening::kFailed;
  }
  const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (copy < 0) return TraceOpening::kFailed;
  return streamOf(copy, file);
}

// The file is locked before it is emptied, so a second copy never wipes the
// trace a first one is writing; the lock lasts as long as the process. A
// FIFO or a device is written as it is, and needs no lock.
TraceOpening openByPath(const char* path, std::FILE** file) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) {
    const int error = errno;
    const bool noReader = error == ENXIO && traceGoesToAPipe(path);
    errno = error;
    return noReader ? TraceOpening::kNoReader : TraceOpening::kFailed;
  }
  // Once open, a write waits for a slow reader rather than losing lines.
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return failedWith(fd);
  struct stat what {};
  if (fstat(fd, &what) != 0) return failedWith(fd);
  if (S_ISREG(what.st_mode)) {
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const bool inUse = errno == EWOULDBLOCK;
      if (!inUse) return failedWith(fd);
      close(fd);
      return TraceOpening::kInUse;
    }
    if (ftruncate(fd, 0) != 0) return failedWith(fd);
  }
  return streamOf(fd, file);
}

}  // namespace

TraceOpening openTraceFile(const char* path, std::FILE** file) {
  *file = nullptr;
  const int fd = descriptorNamed(path);
  return fd >= 0 ? copyDescriptor(fd, file) : openByPath(path, file);
}

bool traceNamesADescriptor(const char* path) { return descriptorNamed(path) >= 0; }

bool traceGoesToAPipe(const char* path) {
  struct stat what {};
  return stat(path, &what) == 0 && S_ISFIFO(what.st_mode);
}

}  // namespace game
