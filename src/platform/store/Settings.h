#pragma once
// The game's settings: a few named values (web addresses, ad unit ids) with defaults in
// code, which a "settings.ini" file in the save folder may override. Each line of the file
// is `key = value`; blank lines and lines starting with '#' are ignored. Unknown keys,
// malformed lines and values their setting refuses are reported with their line number and
// skipped, so the default holds.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fg {

class Log;

/// Why `url` is not a web address the game may open: only http and https addresses with
/// a host, without blanks or control characters. Empty when it is fine.
std::string webAddressProblem(std::string_view url);

class Settings {
public:
    /// Why a value does not suit a setting, or empty when it does.
    using Check = std::function<std::string(std::string_view value)>;

    /// Declares a setting with its default value; only declared keys can be overridden,
    /// and with a `check` only by values it accepts.
    void declare(std::string key, std::string defaultValue, Check check = {});
    /// Reads overrides from `file` if it exists; problems are logged, never fatal.
    void load(const std::string& file, Log& log);
    /// Reads overrides from the text of a settings file; `name` names it in the log.
    void loadText(std::string_view text, const std::string& name, Log& log);
    /// Writes the values of `keys` into `file`: their lines are rewritten where they are (a
    /// key written twice keeps its first line), missing ones are added at the end, and every
    /// other line (the player's own settings, comments) stays as it was. The file is
    /// replaced whole, so an interrupted write leaves the old one. False, with the reason
    /// logged as a warning, when it cannot be written.
    bool save(const std::string& file, const std::vector<std::string>& keys, Log& log) const;
    /// The value of a declared setting, empty for an unknown key.
    std::string get(std::string_view key) const;
    bool has(std::string_view key) const;
    void set(std::string_view key, std::string value);
    /// Whether `value` is the value of some declared setting (web addresses may only be
    /// opened when they come from the settings).
    bool isSettingValue(std::string_view value) const;

private:
    std::map<std::string, std::string, std::less<>> values_;
    std::map<std::string, Check, std::less<>> checks_;
};

}  // namespace fg
