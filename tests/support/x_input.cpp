// Real input through xdotool, without its --window option.
#include "support/x_input.h"

#include <sstream>
#include <vector>

#include "support/processes.h"

namespace xtest {

namespace {

bool xdotool(const std::string& displayName, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "xdotool");
  return runProgram(arguments, displayName, nullptr, nullptr, 10000) == 0;
}

}  // namespace

// Each key goes down and up at once, and the keys follow one another at a
// person's pace. freeglut, with the keyboard's repeat off, takes a release
// for an auto-repeat when the server has the key down again as it reads the
// release, and drops it and the press after it: a game that reads its input
// once a frame is late under load, and so lost a key typed twice at a
// person's pace (a release, 75 ms, the next press). Sent together, a key's
// press and release reach the game together, before the key goes down again.
bool pressKeys(const std::string& displayName, const std::string& keys) {
  std::vector<std::string> arguments;
  std::istringstream words(keys);
  for (std::string key; words >> key;) {
    for (const char* step : {"keydown", "keyup"}) {
      arguments.insert(arguments.end(), {step, "--delay", "0", key});
    }
    arguments.insert(arguments.end(), {"sleep", "0.15"});
  }
  return !arguments.empty() && xdotool(displayName, arguments);
}

bool keyDown(const std::string& displayName, const std::string& key) {
  return xdotool(displayName, {"keydown", key});
}

bool keyUp(const std::string& displayName, const std::string& key) {
  return xdotool(displayName, {"keyup", key});
}

bool moveMouse(const std::string& displayName, int x, int y) {
  return xdotool(displayName, {"mousemove", std::to_string(x), std::to_string(y)});
}

bool moveMouseBy(const std::string& displayName, int dx, int dy) {
  return xdotool(displayName, {"mousemove_relative", "--", std::to_string(dx), std::to_string(dy)});
}

bool mouseDown(const std::string& displayName, int button) {
  return xdotool(displayName, {"mousedown", std::to_string(button)});
}

bool mouseUp(const std::string& displayName, int button) {
  return xdotool(displayName, {"mouseup", std::to_string(button)});
}

bool click(const std::string& displayName, int button) {
  return xdotool(displayName, {"click", std::to_string(button)});
}

}  // namespace xtest
