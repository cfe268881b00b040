// The box's bwrap command line, and the one trial box that tells whether
// boxes can be made here.
#include "player/army_box.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "player/protocol.h"

namespace player {

namespace {

constexpr const char* kBwrap = "/usr/bin/bwrap";
constexpr const char* kPrlimit = "/usr/bin/prlimit";

// The system's folders a box shows, read-only; on a merged /usr the ones
// at the top are links into it, and stay links.
constexpr const char* kSystemFolders[] = {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"};

bool isSystemPath(const std::string& path) {
  for (const char* top : {"/usr/", "/bin/", "/sbin/", "/lib/", "/lib64/", "/etc/"}) {
    if (path.rfind(top, 0) == 0) return true;
  }
  return false;
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

// bwrap's words for the box, up to the program's own.
std::vector<std::string> boxWords(const std::vector<std::string>& folders, const std::string& start,
                                  const char* side) {
  std::vector<std::string> w = {kBwrap,      "--unshare-user", "--unshare-all", "--die-with-parent",
                                "--ro-bind", "/usr",           "/usr"};
  for (const char* top : kSystemFolders) {
    char target[4096];
    const ssize_t n = readlink(top, target, sizeof target - 1);
    if (n > 0) {
      w.insert(w.end(), {"--symlink", std::string(target, static_cast<std::size_t>(n)), top});
    } else {
      w.insert(w.end(), {"--ro-bind-try", top, top});
    }
  }
  w.insert(w.end(), {"--ro-bind", "/etc", "/etc", "--proc", "/proc", "--dev", "/dev", "--tmpfs",
                     "/tmp", "--clearenv", "--setenv", "PATH", "/usr/local/bin:/usr/bin:/bin",
                     "--setenv", "HOME", "/tmp", "--setenv", "LANG", "C.UTF-8"});
  if (side != nullptr) w.insert(w.end(), {"--setenv", "VELMORA_SIDE", side});
  for (const std::string& f : folders) w.insert(w.end(), {"--ro-bind", f, f});
  w.insert(w.end(),
           {"--chdir", start, "--", kPrlimit, "--nproc=" + std::to_string(kBoxProcesses), "--"});
  return w;
}

}  // namespace

std::vector<std::string> boxedInvocation(std::vector<std::string> run, const std::string& folder,
                                         armies::Side side) {
  // The path goes (its name as given stays): a program found on the
  // engine's PATH is looked for on the box's.
  const bool throughShell = run.size() >= 2 && run[0] == "/bin/sh" && run[1] == "sh";
  if (!throughShell && run.size() >= 2) {
    if (run[1].find('/') != std::string::npos) run[1] = run[0];
    run.erase(run.begin());
  }
  std::vector<std::string> folders = {folder};
  const std::string own = folderOf(run[0]);
  if (run[0][0] == '/' && !isSystemPath(run[0]) && own != folder &&
      folder.rfind(own + "/", 0) != 0) {
    folders.push_back(own);
  }
  std::vector<std::string> words = boxWords(folders, folder, sideWord(side));
  // sh runs a command of the shell's own syntax, inside the box too.
  if (throughShell) words.emplace_back("/bin/sh");
  words.insert(words.end(), run.begin() + (throughShell ? 2 : 0), run.end());
  // bwrap's argv: its path first, then its name.
  words.insert(words.begin() + 1, "bwrap");
  return words;
}

bool boxNeedsAnotherUser() {
  if (geteuid() != 0) return false;
  // Root of a user namespace of its own is no root of the machine.
  std::ifstream map("/proc/self/uid_map");
  long long inside = -1, outside = -1, count = 0;
  map >> inside >> outside >> count;
  return inside == 0 && outside == 0 && count == 4294967295LL;
}

bool becomeBoxUser() {
  return setgroups(0, nullptr) == 0 && setgid(kBoxUser) == 0 && setuid(kBoxUser) == 0;
}

std::string boxProblem() {
  struct stat what {};
  if (stat(kBwrap, &what) != 0) {
    return "--box needs bubblewrap (the Debian package bubblewrap), which is not installed";
  }
  if (stat(kPrlimit, &what) != 0) return "--box needs prlimit (util-linux), which is missing";
  const bool drop = boxNeedsAnotherUser();
  std::vector<std::string> words = boxWords({}, "/", nullptr);
  words.push_back("/bin/true");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int said[2];
  if (pipe2(said, O_CLOEXEC) != 0) return std::string("cannot make a pipe: ") + strerror(errno);
  const pid_t child = fork();
  if (child == 0) {
    dup2(said[1], STDERR_FILENO);
    const int nothing = open("/dev/null", O_RDWR);
    dup2(nothing, STDIN_FILENO);
    dup2(nothing, STDOUT_FILENO);
    if (drop && !becomeBoxUser()) {
      const char line[] = "cannot give root's rights up for the user nobody\n";
      if (write(STDERR_FILENO, line, sizeof line - 1) < 0) _exit(126);
      _exit(126);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(said[1]);
  if (child < 0) {
    close(said[0]);
    return std::string("cannot start a process: ") + strerror(errno);
  }
  std::string text;
  char block[512];
  for (ssize_t n; text.size() < 4096 && (n = read(said[0], block, sizeof block)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    text.append(block, static_cast<std::size_t>(n));
  }
  close(said[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  std::string line = text.substr(0, text.find('\n'));
  if (line.rfind("bwrap: ", 0) == 0) line = line.substr(7);
  if (line.empty()) line = "it ended with status " + std::to_string(WEXITSTATUS(status));
  return "bubblewrap cannot make a box here: " + line;
}

}  // namespace player
