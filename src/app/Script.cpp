/*
 * Turns script text into commands and commands back into text. parseScript drops blank and comment
 * lines, then passes each remaining line to parseLine, or a whole `for` table to expandTable,
 * which fills the rows' values into the body and hands the resulting lines to parseLine too. There
 * splitWords cuts the line into words and checkCommand parses them. An empty optional means
 * success and a string is the error message; commands appended before an error stay in the output.
 * In the other direction, scriptWord and commandText quote words so that splitWords reads the same
 * texts back.
 */
#include "app/Script.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace fg {

// Quotes the text only where splitWords would otherwise read it differently: when it is empty,
// holds a blank or a quote, or starts with '#', which opens a comment at the head of a line. A
// backslash alone needs no quotes, because escapes count only inside them: a\b stays bare, while
// say "hi" becomes "say \"hi\"".
std::string scriptWord(std::string_view text, bool forceQuotes) {
    bool bare = !forceQuotes && !text.empty() && text[0] != '#';
    for (char ch : text) {
        if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '"') {
            bare = false;
        }
    }
    if (bare) {
        return std::string(text);
    }
    std::string out = "\"";
    for (char ch : text) {
        if (ch == '"' || ch == '\\') {
            out.push_back('\\');
        }
        out.push_back(ch);
    }
    out.push_back('"');
    return out;
}

// A script is read line by line and has no escape for a line break, so text holding one cannot be
// written as a word, quoted or not.
bool writable(std::string_view text) {
    return text.find('\n') == std::string_view::npos;
}

// Passes on each word's quoted flag, so a word that was quoted in the script stays quoted even
// where its text would not need it.
std::string commandText(const Command& c) {
    std::string out;
    for (const Word& w : c.words) {
        if (!out.empty()) {
            out.push_back(' ');
        }
        out += scriptWord(w.text, w.quoted);
    }
    return out;
}

// Appends the words of one line to `out`; on an error the words before the bad one are already
// there. Bare words are never empty, but "" gives an empty quoted one. A carriage return counts as
// a blank, so lines ending in CR LF read the same.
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
            // Without this check "a"b would silently become two words.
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

// The clause must span all the words, and its result lands in c.action; the conditions of `expect`
// and `until` go through the same parser into c.condition.
std::optional<std::string> checkCommand(Command& c) {
    if (c.words.empty()) {
        return "empty command";
    }
    return parseClause(c, 0, c.size(), false, c.action);
}

namespace {

// The number is stored with the text because skipped lines leave gaps, and messages need the
// position in the script.
struct Line {
    int number = 0;
    std::string text;
};

bool blankOrComment(const std::string& line) {
    size_t first = line.find_first_not_of(" \t\r");
    return first == std::string::npos || line[first] == '#';
}

std::string at(int number) {
    return "line " + std::to_string(number) + ": ";
}

/// A word as written in a script: quoted words get their quotes and escapes back.
std::string written(const Word& w) {
    // Unlike scriptWord, this keeps a bare word exactly as it stood, even one starting with '#'.
    if (!w.quoted) {
        return w.text;
    }
    std::string out = "\"";
    for (char ch : w.text) {
        if (ch == '"' || ch == '\\') {
            out.push_back('\\');
        }
        out.push_back(ch);
    }
    return out + "\"";
}

/// The first word of a line, when it is a plain word.
std::string keyword(const std::string& line) {
    std::vector<Word> words;
    // A line that does not split gives no keyword here; its error is reported later, when the line
    // itself is parsed.
    if (splitWords(line, words) || words.empty() || words[0].quoted) {
        return {};
    }
    return words[0].text;
}

/// Parses one command line into `out`; `shown` is the text messages quote.
std::optional<std::string> parseLine(int number, const std::string& line, const std::string& shown,
                                     std::vector<Command>& out) {
    Command c;
    c.line = number;
    c.source = shown;
    if (auto err = splitWords(line, c.words)) {
        return at(number) + *err;
    }
    // Comment lines are gone by now, but a table value can still put a bare '#' word first, and
    // such a line is dropped as well.
    if (c.words.empty() || (!c.words[0].quoted && c.words[0].text[0] == '#')) {
        return std::nullopt;
    }
    if (auto err = checkCommand(c)) {
        return at(number) + *err + " (in: " + shown + ")";
    }
    out.push_back(std::move(c));
    return std::nullopt;
}

/// A table: `for NAME... in`, rows of values, `do`, the body, `end`. The body runs once per
/// row, each `$NAME` replaced by the row's value as written. `i` is at the `for` line and
/// ends after `end`.
std::optional<std::string> expandTable(const std::vector<Line>& lines, size_t& i,
                                       std::vector<Command>& out) {
    const Line& head = lines[i];
    std::vector<Word> words;
    if (auto err = splitWords(head.text, words)) {
        return at(head.number) + *err;
    }
    std::vector<std::string> names;
    // Leaves out the first word, `for`, and the last, which must be `in`: `for A B in` gives the
    // columns A and B.
    for (size_t k = 1; k + 1 < words.size(); ++k) {
        const std::string& n = words[k].text;
        bool plain = !words[k].quoted && !n.empty();
        for (char ch : n) {
            plain = plain && (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_');
        }
        if (!plain) {
            return at(head.number) + "'" + n + "' is not a column name (letters, digits, _)";
        }
        names.push_back(n);
    }
    if (words.size() < 3 || words.back().quoted || words.back().text != "in") {
        return at(head.number) + "expected: for NAME... in (then rows, do, the commands, end)";
    }
    struct Row {
        int number;
        std::vector<std::string> values;
    };
    std::vector<Row> rows;
    std::vector<Line> body;
    bool inBody = false;
    for (++i; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const std::string key = keyword(l.text);
        // Looks at rows as well as body lines, so a row whose first value is the word for, do or
        // end where that has a meaning must quote it.
        if (key == "for") {
            return at(l.number) + "a table cannot hold another table";
        }
        if (!inBody && key == "do") {
            inBody = true;
            continue;
        }
        if (inBody && key == "end") {
            break;
        }
        if (inBody) {
            body.push_back(l);
            continue;
        }
        std::vector<Word> values;
        if (auto err = splitWords(l.text, values)) {
            return at(l.number) + *err;
        }
        if (values.size() != names.size()) {
            return at(l.number) + "a row of " + std::to_string(values.size()) + " values for " +
                   std::to_string(names.size()) + " columns";
        }
        Row r{l.number, {}};
        for (const Word& v : values) {
            // Quotes are restored because the value is pasted into text that is split again: "a b"
            // must remain one word.
            r.values.push_back(written(v));
        }
        rows.push_back(std::move(r));
    }
    // Only the break at `end` leaves `i` inside the lines; running out means that `end`, or `do`
    // before it, never came.
    if (i >= lines.size()) {
        return at(head.number) + "the table has no " + (inBody ? "end" : "do");
    }
    ++i;  // past the end
    if (rows.empty()) {
        return at(head.number) + "the table has no rows";
    }
    // Commands come out row by row: 2 rows and a body of 3 lines give 6 commands, the whole body
    // for the first row first.
    for (const Row& r : rows) {
        for (const Line& l : body) {
            std::string text;
            for (size_t k = 0; k < l.text.size(); ++k) {
                if (l.text[k] != '$') {
                    text.push_back(l.text[k]);
                    continue;
                }
                // Takes the longest run of name characters, so $AB never means column A followed
                // by B. A lone $ gives an empty name, which no column has, and is an error.
                size_t e = k + 1;
                while (e < l.text.size() &&
                       (std::isalnum(static_cast<unsigned char>(l.text[e])) || l.text[e] == '_')) {
                    ++e;
                }
                const std::string name = l.text.substr(k + 1, e - k - 1);
                auto col = std::find(names.begin(), names.end(), name);
                if (col == names.end()) {
                    return at(l.number) + "'$" + name + "' is no column of the table";
                }
                text += r.values[static_cast<size_t>(col - names.begin())];
                // The loop's ++k then lands on the first character after the name. Pasted text is
                // not scanned again, so a $ within a value stays. With N = 5, `frames $N` becomes
                // `frames 5`.
                k = e - 1;
            }
            if (auto err =
                    parseLine(l.number, text,
                              text + "  [row of line " + std::to_string(r.number) + "]", out)) {
                return err;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

// Every line is counted before the filter, so numbers match the script as written. A comment with
// an unclosed quote does no harm, since it is dropped before any splitting.
std::optional<std::string> parseScript(const std::string& text, Script& out) {
    std::istringstream in(text);
    std::vector<Line> lines;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!blankOrComment(line)) {  // blank lines and comments, whatever they hold
            lines.push_back({number, line});
        }
    }
    for (size_t i = 0; i < lines.size();) {
        if (keyword(lines[i].text) == "for") {
            if (auto err = expandTable(lines, i, out.commands)) {
                return err;
            }
            // expandTable has already moved `i` past the table's `end`.
            continue;
        }
        if (auto err = parseLine(lines[i].number, lines[i].text, lines[i].text, out.commands)) {
            return err;
        }
        ++i;
    }
    return std::nullopt;
}

}  // namespace fg
