// The seam between the decoder, which only says what went wrong, and the
// window system, which shows it to the user (state/window_system.h).
#include "render/dib_loader.h"

#include "state/window_system.h"

namespace render {

std::optional<RgbImage> loadDibImage(const char* fileName) {
  DibFailure failure;
  std::optional<RgbImage> image = readDibImage(fileName, &failure);
  if (!image) window_system::tellOfUnusableFile(failure.title, failure.text);
  return image;
}

}  // namespace render
