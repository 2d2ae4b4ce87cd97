/*
 * Keeps every line in memory, then prints it to stderr if the quiet flag and print level let it
 * through.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace fg {

void Log::write(LogLevel level, std::string_view line) {
    // Stored before the filter, so contains() also finds lines that were not printed.
    lines_.emplace_back(line);
    if (quiet_ || static_cast<int>(level) < static_cast<int>(printLevel_)) {
        return;
    }
    const char* prefix = level == LogLevel::Info      ? ""
                         : level == LogLevel::Warning ? "warning: "
                                                      : "error: ";
    // The explicit length is needed because a string_view may lack a terminating null.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

bool Log::contains(std::string_view needle) const {
    for (const auto& l : lines_) {
        if (l.find(needle) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace fg
