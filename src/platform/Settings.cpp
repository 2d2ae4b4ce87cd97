/*
 * Keeps settings as text under a set of keys that only declare() can extend, so keys must be
 * declared before load() or set() can change them. load() reads a whole file and hands it to
 * loadText(), which takes it line by line; a line it can't use is logged with its number and
 * skipped, and the rest still counts.
 */
#include "platform/Settings.h"

#include <fstream>
#include <sstream>

#include "platform/Log.h"

namespace fg {

namespace {
std::string trim(const std::string& s) {
    // The carriage return counts as blank because the file is opened in binary mode and getline
    // splits at the newline alone, so lines with Windows endings still carry one.
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) {
        return {};
    }
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}
}  // namespace

void Settings::declare(std::string key, std::string defaultValue) {
    // An existing key is left alone, so declaring it again doesn't undo a loaded value.
    values_.emplace(std::move(key), std::move(defaultValue));
}

void Settings::load(const std::string& file, Log& log) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return;  // no overrides: the defaults hold
    }
    std::ostringstream text;
    text << in.rdbuf();
    loadText(text.str(), file, log);
}

void Settings::loadText(std::string_view text, const std::string& name, Log& log) {
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines and comments are skipped, so that warnings give the file's
        // own line numbers.
        ++number;
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') {
            continue;
        }
        // Only the first '=' splits: "a = b=c" gives key "a" and value "b=c". A '#' later in the
        // line belongs to the value.
        size_t eq = t.find('=');
        if (eq == std::string::npos) {
            log.warn("settings: " + name + " line " + std::to_string(number) +
                     ": expected 'key = value', skipped");
            continue;
        }
        std::string key = trim(t.substr(0, eq));
        std::string value = trim(t.substr(eq + 1));
        auto it = values_.find(key);
        if (it == values_.end()) {
            log.warn("settings: " + name + " line " + std::to_string(number) + ": unknown key '" +
                     key + "', skipped");
            continue;
        }
        // The last of repeated keys wins, and nothing after the '=' replaces the default with an
        // empty string.
        it->second = value;
    }
}

// An unknown key and an empty value look the same here; has() tells them apart.
std::string Settings::get(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

bool Settings::has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// Ignores an undeclared key without a log entry, unlike loadText().
void Settings::set(std::string_view key, std::string value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = std::move(value);
    }
}

// Searches the current values, not the keys, for an exact match; an empty argument matches if some
// setting is empty.
bool Settings::isSettingValue(std::string_view value) const {
    for (const auto& [k, v] : values_) {
        if (v == value) {
            return true;
        }
    }
    return false;
}

}  // namespace fg
