#include "app/Script.h"

#include <cstdlib>
#include <map>
#include <sstream>

namespace fg {

std::optional<std::string> splitWords(const std::string& line, std::vector<Word>& out) {
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        if (i >= n) {
            break;
        }
        Word w;
        if (line[i] == '"') {
            w.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                char ch = line[i];
                if (ch == '\\') {
                    if (i + 1 >= n || (line[i + 1] != '"' && line[i + 1] != '\\')) {
                        return "unknown escape in string (only \\\" and \\\\ are allowed)";
                    }
                    w.text.push_back(line[i + 1]);
                    i += 2;
                    continue;
                }
                if (ch == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                w.text.push_back(ch);
                ++i;
            }
            if (!closed) {
                return "string is not closed";
            }
            if (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                return "a blank must follow a closing quote";
            }
        } else {
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                if (line[i] == '"') {
                    return "quote inside a word";
                }
                w.text.push_back(line[i]);
                ++i;
            }
        }
        out.push_back(std::move(w));
    }
    return std::nullopt;
}

namespace {

bool isNumber(const std::string& s) {
    if (s.empty()) {
        return false;
    }
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size();
}

bool isOp(const std::string& s) {
    return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">=";
}

bool isBool(const std::string& s) {
    return s == "true" || s == "false";
}

std::string need(const std::string& what) {
    return what;
}

/// `sceneindex OP N`: the build index of the active scene.
std::optional<std::string> checkSceneIndexCondition(const Command& c, size_t at, size_t args) {
    if (args != 2) {
        return need("expected: sceneindex OP N");
    }
    if (!isOp(c.word(at + 1)) || !isNumber(c.word(at + 2))) {
        return need("expected a comparison and a number");
    }
    return std::nullopt;
}

/// `texel PATH X Y OP BRIGHTNESS`: a texel of the main texture of an object's renderer.
std::optional<std::string> checkTexelCondition(const Command& c, size_t at, size_t args) {
    if (args != 5) {
        return need("expected: texel PATH X Y OP BRIGHTNESS");
    }
    if (!isNumber(c.word(at + 2)) || !isNumber(c.word(at + 3))) {
        return need("texel coordinates X and Y must be numbers");
    }
    if (!isOp(c.word(at + 4))) {
        return "unknown comparison '" + c.word(at + 4) + "'";
    }
    if (!isNumber(c.word(at + 5))) {
        return "'" + c.word(at + 5) + "' is not a number";
    }
    return std::nullopt;
}

/// Checks a condition starting at word `at` (the word after "expect", or after "until").
std::optional<std::string> checkCondition(const Command& c, size_t at, size_t end) {
    if (at >= end) {
        return need("a condition is missing");
    }
    const std::string& k = c.word(at);
    size_t args = end - at - 1;
    auto w = [&](size_t i) -> const std::string& { return c.word(at + 1 + i); };
    auto count = [&](size_t want, const char* form) -> std::optional<std::string> {
        if (args != want) {
            return std::string("expected: ") + form;
        }
        return std::nullopt;
    };
    if (k == "sceneindex") {
        return checkSceneIndexCondition(c, at, args);
    }
    if (k == "texel") {
        return checkTexelCondition(c, at, args);
    }
    if (k == "scene" || k == "notscene") {
        return count(1, "scene NAME");
    }
    if (k == "pref") {
        if (auto e = count(4, "pref int|string KEY OP VALUE")) {
            return e;
        }
        if (w(0) != "int" && w(0) != "string") {
            return need("pref type must be int or string");
        }
        if (!isOp(w(2))) {
            return "unknown comparison '" + w(2) + "'";
        }
        if (w(0) == "int" && !isNumber(w(3))) {
            return "'" + w(3) + "' is not a number";
        }
        return std::nullopt;
    }
    if (k == "haskey" || k == "nokey") {
        return count(1, "haskey|nokey KEY");
    }
    if (k == "static" || k == "field") {
        if (auto e = count(3, "static|field CLASS.FIELD OP VALUE")) {
            return e;
        }
        if (w(0).find('.') == std::string::npos) {
            return "'" + w(0) + "' is not CLASS.FIELD";
        }
        if (!isOp(w(1))) {
            return "unknown comparison '" + w(1) + "'";
        }
        return std::nullopt;
    }
    if (k == "active" || k == "interactable") {
        if (auto e = count(2, "active|interactable PATH true|false")) {
            return e;
        }
        if (!isBool(w(1))) {
            return need("expected true or false");
        }
        return std::nullopt;
    }
    if (k == "text") {
        return count(2, "text PATH STRING");
    }
    if (k == "distance") {
        if (auto e = count(4, "distance PATH PATH2 OP METRES")) {
            return e;
        }
        if (!isOp(w(2)) || !isNumber(w(3))) {
            return need("expected: distance PATH PATH2 OP METRES");
        }
        return std::nullopt;
    }
    if (k == "log" || k == "nolog") {
        return count(1, "log|nolog STRING");
    }
    if (k == "speed" || k == "tilt") {
        if (auto e = count(3, "speed|tilt PATH OP NUMBER")) {
            return e;
        }
        if (!isOp(w(1)) || !isNumber(w(2))) {
            return need("expected: speed|tilt PATH OP NUMBER");
        }
        return std::nullopt;
    }
    if (k == "upright") {
        if (auto e = count(2, "upright PATH true|false")) {
            return e;
        }
        return isBool(w(1)) ? std::nullopt : std::optional<std::string>("expected true or false");
    }
    if (k == "missing" || k == "present") {
        return count(1, "missing|present PATH");
    }
    if (k == "timescale" || k == "lives" || k == "volume") {
        if (auto e = count(2, "timescale|lives|volume OP VALUE")) {
            return e;
        }
        if (!isOp(w(0)) || !isNumber(w(1))) {
            return need("expected a comparison and a number");
        }
        return std::nullopt;
    }
    if (k == "played" || k == "notplayed") {
        return count(1, "played|notplayed CLIP");
    }
    if (k == "paused") {
        if (auto e = count(1, "paused true|false")) {
            return e;
        }
        return isBool(w(0)) ? std::nullopt : std::optional<std::string>("expected true or false");
    }
    if (k == "ad") {
        if (auto e = count(2, "ad NAME true|false")) {
            return e;
        }
        return isBool(w(1)) ? std::nullopt : std::optional<std::string>("expected true or false");
    }
    return "unknown condition '" + k + "'";
}

}  // namespace

std::optional<std::string> checkCommand(const Command& c) {
    if (c.words.empty()) {
        return need("empty command");
    }
    const std::string& k = c.word(0);
    size_t args = c.size() - 1;
    auto exactly = [&](size_t want, const char* form) -> std::optional<std::string> {
        if (args != want) {
            return std::string("expected: ") + form;
        }
        return std::nullopt;
    };
    auto numbers = [&](size_t from) -> std::optional<std::string> {
        for (size_t i = from; i < c.size(); ++i) {
            if (!isNumber(c.word(i))) {
                return "'" + c.word(i) + "' is not a number";
            }
        }
        return std::nullopt;
    };
    if (k == "frames" || k == "seconds" || k == "lives") {
        if (auto e = exactly(1, "frames N | seconds S | lives N")) {
            return e;
        }
        return numbers(1);
    }
    if (k == "until") {
        size_t end = c.size();
        if (c.size() >= 3 && c.word(c.size() - 2) == "within") {
            if (!isNumber(c.word(c.size() - 1))) {
                return "'" + c.word(c.size() - 1) + "' is not a number";
            }
            end = c.size() - 2;
        }
        return checkCondition(c, 1, end);
    }
    if (k == "expect") {
        return checkCondition(c, 1, c.size());
    }
    if (k == "click") {
        return exactly(1, "click PATH");
    }
    if (k == "tap") {
        if (auto e = exactly(2, "tap X Y")) {
            return e;
        }
        return numbers(1);
    }
    if (k == "touch") {
        if (auto e = exactly(3, "touch down|move|up X Y")) {
            return e;
        }
        if (c.word(1) != "down" && c.word(1) != "move" && c.word(1) != "up") {
            return need("expected: touch down|move|up X Y");
        }
        return numbers(2);
    }
    if (k == "key" || k == "hold" || k == "release") {
        return exactly(1, "key|hold|release NAME");
    }
    if (k == "call") {
        if (args < 1 || c.word(1).find('.') == std::string::npos) {
            return need("expected: call CLASS.OPERATION [ARG...]");
        }
        return std::nullopt;
    }
    if (k == "set") {
        if (args >= 1 && c.word(1) == "pref") {
            if (args != 4 || (c.word(2) != "int" && c.word(2) != "string")) {
                return need("expected: set pref int|string KEY VALUE");
            }
            if (c.word(2) == "int" && !isNumber(c.word(4))) {
                return "'" + c.word(4) + "' is not a number";
            }
            return std::nullopt;
        }
        if (args >= 1 && (c.word(1) == "static" || c.word(1) == "field")) {
            if (args != 3 || c.word(2).find('.') == std::string::npos) {
                return need("expected: set static|field CLASS.FIELD VALUE");
            }
            return std::nullopt;
        }
        return need("expected: set pref|static|field ...");
    }
    if (k == "teleport") {
        if (args == 3 && c.word(2) == "to") {
            return std::nullopt;
        }
        if (args >= 2 && c.word(2) == "by") {
            if (args != 5 && args != 8) {
                return need("expected: teleport PATH by DX DY DZ [YAW PITCH ROLL]");
            }
            return numbers(3);
        }
        if (args != 4 && args != 5) {
            return need(
                "expected: teleport PATH X Y Z [YAW] | teleport PATH to PATH2 | teleport PATH by "
                "DX DY DZ [YAW PITCH ROLL]");
        }
        return numbers(2);
    }
    if (k == "wallclock") {
        if (args != 2 || c.word(1) != "advance") {
            return need("expected: wallclock advance S");
        }
        return numbers(2);
    }
    if (k == "ads") {
        if (args == 2 && c.word(1) == "fill" && (c.word(2) == "on" || c.word(2) == "off")) {
            return std::nullopt;
        }
        if (args == 2 && c.word(1) == "delay") {
            return numbers(2);
        }
        if (args == 1 && (c.word(1) == "finish" || c.word(1) == "close")) {
            return std::nullopt;
        }
        return need("expected: ads fill on|off | ads delay S | ads finish | ads close");
    }
    if (k == "dump") {
        if (args != 1 || (c.word(1) != "tree" && c.word(1) != "prefs" && c.word(1) != "log")) {
            return need("expected: dump tree|prefs|log");
        }
        return std::nullopt;
    }
    if (k == "screenshot") {
        return exactly(1, "screenshot FILE");
    }
    if (k == "restart") {
        return exactly(0, "restart");
    }
    return "unknown command '" + k + "'";
}

std::optional<std::string> parseScript(const std::string& text, Script& out) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') {
            continue;  // blank lines and comments, whatever they hold
        }
        Command c;
        c.line = number;
        c.source = line;
        if (auto err = splitWords(line, c.words)) {
            return "line " + std::to_string(number) + ": " + *err;
        }
        if (c.words.empty() || (!c.words[0].quoted && c.words[0].text[0] == '#')) {
            continue;
        }
        if (auto err = checkCommand(c)) {
            return "line " + std::to_string(number) + ": " + *err + " (in: " + line + ")";
        }
        out.commands.push_back(std::move(c));
    }
    return std::nullopt;
}

}  // namespace fg
