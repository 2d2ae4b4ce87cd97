/*
 * Writes 8-bit RGBA pixels to a PNG file and turns a picture upside down in place, as is needed
 * for rows read from OpenGL, which come bottom row first.
 */
#include "render/ImageFile.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace fg {

bool writePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* err) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        if (err) {
            *err = "no picture to write";
        }
        return false;
    }
    // Cleared so that an old error is not reported as the cause; if the writer sets none, the
    // message leaves the reason out.
    errno = 0;
    if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
        if (err) {
            *err = "cannot write '" + file + "'" +
                   (errno ? std::string(": ") + std::strerror(errno) : std::string());
        }
        return false;
    }
    return true;
}

void flipRows(std::vector<uint8_t>& rgba, int width, int height) {
    const size_t row = static_cast<size_t>(width) * 4;
    // A buffer too short for the given size is left untouched.
    if (rgba.size() < row * static_cast<size_t>(height)) {
        return;
    }
    // With 5 rows, 0 swaps with 4 and 1 with 3, while the middle row stays.
    for (int y = 0; y < height / 2; ++y) {
        auto a = rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row);
        auto b =
            rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * row);
        std::swap_ranges(a, a + static_cast<std::ptrdiff_t>(row), b);
    }
}

}  // namespace fg
