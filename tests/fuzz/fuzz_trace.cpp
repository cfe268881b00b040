// Fuzzes the reading of a trace, as velmora-sim --replay --trace reads one:
// any bytes are refused or replayed, in bounded memory, and a trace that is
// accepted is written out again byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sim/sim_local.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::FILE* nowhere = std::fopen("/dev/null", "w");
  std::FILE* in = size > 0 ? fmemopen(const_cast<std::uint8_t*>(data), size, "rb")
                           : std::fopen("/dev/null", "rb");
  char* written = nullptr;
  std::size_t writtenSize = 0;
  std::FILE* memory = open_memstream(&written, &writtenSize);
  game::SimOptions options;
  options.replay = "fuzz";
  options.trace = true;
  game::TraceOutput out{memory};
  const game::SimResult result = game::replayTraceFrom(in, options, out, nowhere);
  std::fclose(in);
  std::fclose(memory);
  if (result.mismatch.empty() && (writtenSize != size || std::memcmp(written, data, size) != 0)) {
    __builtin_trap();
  }
  std::free(written);
  return 0;
}
