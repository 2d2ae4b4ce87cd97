#pragma once
// Scenario scripts: one command per line, words separated by blanks, strings in double
// quotes with \" and \\ escapes, '#' comments. Parsing finds every command in the command
// table and checks its words up front, so a typo stops the run before the first frame.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScenarioCommand.h"

namespace fg {

struct Word {
    std::string text;
    bool quoted = false;
};

struct Command {
    int line = 0;
    std::string source;  // the line as written, for messages
    std::vector<Word> words;
    Clause action;     // the command's entry and arguments
    Clause condition;  // the condition of `expect` and `until`
    const std::string& word(size_t i) const { return words[i].text; }
    size_t size() const { return words.size(); }
};

struct Script {
    std::vector<Command> commands;
};

/// Splits one line into words; an error message when a string is not closed or an escape
/// is unknown.
std::optional<std::string> splitWords(const std::string& line, std::vector<Word>& out);

/// A word as a script writes it: bare when it reads back as it is, else in double quotes
/// with \" and \\ escapes. Text holding a line break cannot be written (see writable()).
std::string scriptWord(std::string_view text, bool forceQuotes = false);
/// Whether `text` fits on one line of a script.
bool writable(std::string_view text);
/// The command's words as one script line; words written in quotes keep them.
std::string commandText(const Command& c);

/// Parses a whole script; on failure returns the message naming the line.
std::optional<std::string> parseScript(const std::string& text, Script& out);

/// Finds the command's entry in the command table and checks its words, filling in its
/// clauses; a message saying what is wrong otherwise.
std::optional<std::string> checkCommand(Command& c);

}  // namespace fg
