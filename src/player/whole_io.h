// Whole reads and writes on a descriptor: a pipe between our own
// processes gives a record in pieces, and a signal may break a call off.
#pragma once

#include <cstddef>

namespace player {

// Writes all `size` bytes, going on after an interrupted call; false when
// the descriptor fails or its reader has gone.
bool writeAll(int fd, const void* data, std::size_t size);

// Reads exactly `size` bytes; false at an end or a failure before them.
bool readAll(int fd, void* data, std::size_t size);

}  // namespace player
