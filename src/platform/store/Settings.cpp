/*
 * Keeps named text settings: declared defaults, overridden by 'key = value' text and written back
 * to such a file. Declaring comes first, because loading and set() change only keys that already
 * exist in the shared value map. Loading runs a key's check, if it has one, on each new value, and
 * a refused value leaves the current one in place. Saving rewrites chosen keys and carries the
 * file's other lines over. A separate function judges web addresses and, like the checks, answers
 * with an empty string for acceptance or a reason for refusal.
 */
#include "platform/store/Settings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace fg {

namespace {
// Strips the carriage return too, since load() reads in binary and CRLF files keep it: " a b\r"
// gives b = 1, e = 3 and the result "a b".
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) {
        return {};
    }
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}
}  // namespace

std::string webAddressProblem(std::string_view url) {
    auto startsWith = [&](std::string_view p) {
        if (url.size() < p.size()) {
            return false;
        }
        for (size_t i = 0; i < p.size(); ++i) {
            char c = url[i];
            if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != p[i]) {
                return false;
            }
        }
        return true;
    };
    size_t rest = 0;
    if (startsWith("https://")) {
        rest = 8;
    } else if (startsWith("http://")) {
        rest = 7;
    } else {
        return "only http and https addresses open";
    }
    // The bytes are read as unsigned: where char is signed, a UTF-8 byte would be negative and be
    // reported as a control character instead of as non-ASCII.
    for (unsigned char ch : url) {
        if (ch == ' ' || ch == '\t') {
            return "a web address has no blanks";
        }
        if (ch < 0x20 || ch == 0x7f) {
            return "a web address has no control characters";
        }
        if (ch > 0x7e) {
            return "a web address is written in plain ASCII (other letters percent-encoded)";
        }
    }
    size_t hostEnd = url.find_first_of("/?#", rest);
    std::string_view host = url.substr(
        rest, hostEnd == std::string_view::npos ? std::string_view::npos : hostEnd - rest);
    if (host.empty()) {
        return "the address names no host";
    }
    for (char c : host) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '-' || c == ':';
        if (!ok) {
            return "the host of a web address is letters, digits, dots, dashes and a port";
        }
    }
    return {};
}

// Declaring a key again keeps its present value, as emplace does not overwrite, but a new
// non-empty check replaces the old one.
void Settings::declare(std::string key, std::string defaultValue, Check check) {
    if (check) {
        // The key is copied here because the emplace below moves it away.
        checks_[key] = std::move(check);
    }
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

void Settings::loadText(std::string_view text, const std::string& file, Log& log) {
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') {
            continue;
        }
        // Splits at the first '=', so a value may contain more of them: "u = x?a=b" gives the
        // value "x?a=b".
        size_t eq = t.find('=');
        if (eq == std::string::npos) {
            log.warn("settings: " + file + " line " + std::to_string(number) +
                     ": expected 'key = value', skipped");
            continue;
        }
        std::string key = trim(t.substr(0, eq));
        std::string value = trim(t.substr(eq + 1));
        auto it = values_.find(key);
        if (it == values_.end()) {
            log.warn("settings: " + file + " line " + std::to_string(number) + ": unknown key '" +
                     key + "', skipped");
            continue;
        }
        if (auto c = checks_.find(key); c != checks_.end()) {
            if (std::string why = c->second(value); !why.empty()) {
                log.warn("settings: " + file + " line " + std::to_string(number) + ": " + key +
                         " = '" + value + "' refused (" + why + "); keeping '" + it->second + "'");
                continue;
            }
        }
        // When a key is repeated, the last accepted line wins.
        it->second = value;
    }
}

bool Settings::save(const std::string& file, const std::vector<std::string>& keys, Log& log) const {
    std::vector<std::string> lines;
    {
        std::ifstream in(file);
        std::string line;
        while (in && std::getline(in, line)) {
            lines.push_back(line);
        }
    }
    std::vector<bool> written(keys.size(), false);
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        std::string t = trim(line);
        size_t eq = t.find('=');
        // keys.size() stands for "not a line to rewrite", which keeps comments, blank lines and
        // other keys as they were.
        size_t which = keys.size();
        if (!t.empty() && t[0] != '#' && eq != std::string::npos) {
            const std::string key = trim(t.substr(0, eq));
            for (size_t i = 0; i < keys.size(); ++i) {
                if (keys[i] == key) {
                    which = i;
                }
            }
        }
        if (which == keys.size()) {
            out.push_back(line);
        } else if (!written[which]) {
            out.push_back(keys[which] + " = " + get(keys[which]));
            written[which] = true;
        }  // a second line of a written key would override it at the next start: dropped
    }
    // Keys the file did not mention go at the end; with no file yet, that is all of them.
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!written[i]) {
            out.push_back(keys[i] + " = " + get(keys[i]));
        }
    }
    // The text goes to a temporary file first, so a failed write leaves the existing settings
    // untouched.
    const std::string temp = file + ".new";
    // Streams need not set errno, so an old value could otherwise be reported as the cause.
    errno = 0;
    {
        std::ofstream o(temp, std::ios::trunc);
        for (const std::string& line : out) {
            o << line << "\n";
        }
        // Flushing brings buffered write errors out before the test; the block then closes the
        // file ahead of the rename.
        o.flush();
        if (!o) {
            const std::string why = errno != 0 ? std::strerror(errno) : "it cannot be written";
            std::remove(temp.c_str());
            log.warn("settings: cannot write " + file + ": " + why);
            return false;
        }
    }
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        std::remove(temp.c_str());
        log.warn("settings: cannot write " + file + ": " + why);
        return false;
    }
    return true;
}

// An undeclared key reads as an empty string, the same as a declared empty value; has() tells them
// apart.
std::string Settings::get(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

bool Settings::has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// Undeclared keys are ignored silently, and the key's check is not run here.
void Settings::set(std::string_view key, std::string value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = std::move(value);
    }
}

// Scans the current values, not the keys, for an exact, case-sensitive match.
bool Settings::isSettingValue(std::string_view value) const {
    for (const auto& [k, v] : values_) {
        if (v == value) {
            return true;
        }
    }
    return false;
}

}  // namespace fg
