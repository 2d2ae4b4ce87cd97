#include "app/Script.h"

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

std::optional<std::string> checkCommand(Command& c) {
    if (c.words.empty()) {
        return "empty command";
    }
    return parseClause(c, 0, c.size(), false, c.action);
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
