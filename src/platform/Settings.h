#pragma once
// The game's settings: a few named values (web addresses, ad unit ids) with defaults in
// code, which a "settings.ini" file in the save folder may override. Each line of the file
// is `key = value`; blank lines and lines starting with '#' are ignored. Unknown keys and
// malformed lines are reported with their line number and skipped.

#include <map>
#include <string>
#include <string_view>

namespace fg {

class Log;

class Settings {
public:
    /// Declares a setting with its default value; only declared keys can be overridden.
    void declare(std::string key, std::string defaultValue);
    /// Reads overrides from `file` if it exists; problems are logged, never fatal.
    void load(const std::string& file, Log& log);
    /// Reads overrides from the text of a settings file; `name` names it in the log.
    void loadText(std::string_view text, const std::string& name, Log& log);
    /// The value of a declared setting, empty for an unknown key.
    std::string get(std::string_view key) const;
    bool has(std::string_view key) const;
    void set(std::string_view key, std::string value);
    /// Whether `value` is the value of some declared setting (web addresses may only be
    /// opened when they come from the settings).
    bool isSettingValue(std::string_view value) const;

private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace fg
