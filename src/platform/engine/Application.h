#pragma once
// What the game asks of the operating system: opening a web page and quitting.

#include <functional>
#include <string>

namespace fg {

class Log;
class Settings;

class Application {
public:
    Application(Log& log, const Settings& settings) : log_(log), settings_(settings) {}

    /// Without a window, web pages are only logged; with one, they go to the desktop.
    void setHeadless(bool headless) { headless_ = headless; }
    /// Opens a web page in the system browser. Only http(s) addresses that are values of
    /// the game's settings are opened, handed to the desktop's opener as one argument
    /// (never through a shell). Returns whether the address was accepted.
    bool openUrl(const std::string& url);
    /// The last address accepted, for tests.
    const std::string& lastOpenedUrl() const { return lastUrl_; }
    /// Replaces the desktop opener (tests).
    void setOpener(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }

private:
    Log& log_;
    const Settings& settings_;
    bool headless_ = true;
    std::string lastUrl_;
    std::function<bool(const std::string&)> opener_;
};

}  // namespace fg
