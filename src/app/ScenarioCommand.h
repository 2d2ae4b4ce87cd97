#pragma once
// The commands of scenario scripts as one table: each command and each condition (what
// `expect` and `until` check) is one entry with the forms it is written in, what it does
// and what it checks. A new command is a new entry in the file of its family; the parser,
// the runner and their messages find it there.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fg {

class CommandArgs;
struct Command;
struct CommandEntry;
struct Word;
class ScenarioRunner;

/// Where a parsed command finds its entry and its arguments (filled in by the parser).
struct Clause {
    const CommandEntry* entry = nullptr;
    size_t first = 0;  // the first word after the entry's name
    size_t end = 0;
    int form = 0;  // which of the entry's forms the words are written in
};

/// What a check found: whether it held, and what was seen (for the FAIL line).
struct Outcome {
    bool ok = true;
    std::string found;
};

/// Why a command could not be carried out; empty when it was.
using Failure = std::optional<std::string>;

using RunFn = Failure (*)(ScenarioRunner&, const CommandArgs&);
using CheckFn = Outcome (*)(ScenarioRunner&, const CommandArgs&);
/// Checks the words beyond what the forms say; a message when they do not fit.
using ParseFn = std::optional<std::string> (*)(Command&, size_t first, size_t end);

/// One command (with `run`) or one condition of `expect` and `until` (with `check`).
///
/// `name` is one or more literal words (`frames`, `set pref int`, `dump tree`); the longest
/// name that the command's first words spell is its entry. Each form lists the words after
/// the name: lowercase words are literal, `a|b` a choice, `OP` a comparison, `CLASS.FIELD`
/// (any word with a dot) must hold a dot, the number words (`N`, `S`, `X`, `Y`, `Z`,
/// `METRES`, ...) must be numbers, other capitals are any word, a trailing `[...]` group
/// is optional as a whole and `ARG...` takes any number of words.
struct CommandEntry {
    std::string_view name;
    std::vector<std::string_view> forms;
    RunFn run = nullptr;
    CheckFn check = nullptr;
    /// Replaces the form check when set (`expect` and `until` parse their condition).
    ParseFn parse = nullptr;
    /// The command changes the world otherwise than the player's input, the clock or the
    /// frame time do: a recording of a scripted run writes it down as it stands.
    bool recordAsWritten = false;
};

/// Every command and condition, in the order the families add them.
const std::vector<CommandEntry>& commandTable();

/// The words of one command that follow its entry's name, as the entry reads them.
class CommandArgs {
public:
    CommandArgs(const Command& command, const Clause& clause)
        : command_(command), clause_(clause) {}

    size_t size() const { return clause_.end - clause_.first; }
    const Word& word(size_t i) const;
    const std::string& text(size_t i) const;
    /// The word as a decimal number (0 when it is none; the parser has checked it).
    double number(size_t i) const;
    float real(size_t i) const { return static_cast<float>(number(i)); }
    int integer(size_t i) const;
    /// Which of the entry's forms the words are written in (0 for the first).
    int form() const { return clause_.form; }
    const Command& command() const { return command_; }

private:
    const Command& command_;
    const Clause& clause_;
};

/// Finds the entry of the command (`condition`: of a condition) named by words
/// [at, end) of `c` and checks its arguments; the message says what is wrong.
std::optional<std::string> parseClause(Command& c, size_t at, size_t end, bool condition,
                                       Clause& out);

/// The families of the table, each in a file of its own.
void addTimeCommands(std::vector<CommandEntry>& table);
void addPlayerCommands(std::vector<CommandEntry>& table);
void addWorldCommands(std::vector<CommandEntry>& table);
void addLookCommands(std::vector<CommandEntry>& table);
void addConditions(std::vector<CommandEntry>& table);

}  // namespace fg
