#pragma once
// Writing pictures of frames to disk.

#include <cstdint>
#include <string>
#include <vector>

namespace fg {

/// Writes RGBA8 pixels, rows from the top, as a PNG file; false with the reason in `err`.
bool writePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* err);

/// Turns rows upside down in place (the graphics device reads from the bottom).
void flipRows(std::vector<uint8_t>& rgba, int width, int height);

}  // namespace fg
