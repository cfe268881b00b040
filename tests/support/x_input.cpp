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

// Quick taps: each key held a tenth of a second and the next pressed the
// moment it is let go. A program that reads its input once a frame then
// finds a key's release together with its next press, the key down again,
// as it finds a person's quick taps on a loaded machine; it must not take
// them for the keyboard's auto-repeat.
bool pressKeys(const std::string& displayName, const std::string& keys) {
  std::vector<std::string> arguments;
  std::istringstream words(keys);
  for (std::string key; words >> key;) {
    arguments.insert(arguments.end(), {"keydown", "--delay", "0", key, "sleep", "0.1", "keyup",
                                       "--delay", "0", key});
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
