#pragma once
// The debug log: every line is kept in memory (the automation reads it) and written to
// stderr unless the log is quiet or the line is below the level printed.

#include <string>
#include <string_view>
#include <vector>

namespace fg {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    /// Appends one line at the given level.
    void write(LogLevel level, std::string_view line);
    void info(std::string_view line) { write(LogLevel::Info, line); }
    void warn(std::string_view line) { write(LogLevel::Warning, line); }
    void error(std::string_view line) { write(LogLevel::Error, line); }

    /// All lines so far, oldest first.
    const std::vector<std::string>& lines() const { return lines_; }
    /// Whether a line since the start contains `needle`.
    bool contains(std::string_view needle) const;
    void setQuiet(bool quiet) { quiet_ = quiet; }
    /// Lines below `level` are kept but not written to stderr.
    void setPrintLevel(LogLevel level) { printLevel_ = level; }
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    bool quiet_ = false;
    LogLevel printLevel_ = LogLevel::Info;
};

}  // namespace fg
