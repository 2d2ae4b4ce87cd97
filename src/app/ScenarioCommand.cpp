/*
 * Turns the words of a script command into a table entry with checked arguments, or into a message
 * that says what is wrong with them. parseClause picks the entry whose name the words spell and
 * fills the Clause; checkForms then compiles the entry's form texts into slots and tries the words
 * against them, one form after another. When none fits, the per-form results decide which error
 * tells the writer most. CommandArgs later reads the accepted words through that Clause and
 * converts them to numbers on demand. The clauses point into the one shared table, which is built
 * on first use and not changed afterwards.
 */
#include "app/ScenarioCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "app/Script.h"
#include "app/ScriptNumbers.h"

namespace fg {

// --- arguments -------------------------------------------------------------------------------

const Word& CommandArgs::word(size_t i) const {
    // Counts from the first word after the entry's name. There is no bounds check, so `i` must
    // stay below size().
    return command_.words[clause_.first + i];
}

const std::string& CommandArgs::text(size_t i) const {
    return word(i).text;
}

double CommandArgs::number(size_t i) const {
    // The infinite bounds leave the range out of it: that was settled when the form was checked.
    return parseScriptDecimal(text(i), -INFINITY, INFINITY).value_or(0);
}

int CommandArgs::integer(size_t i) const {
    // The bounds given to the parser make the cast lossless; a number beyond 32 bits reads as 0
    // instead of being cut down.
    return static_cast<int>(parseScriptInteger(text(i), INT32_MIN, INT32_MAX).value_or(0));
}

// --- the table -------------------------------------------------------------------------------

const std::vector<CommandEntry>& commandTable() {
    // Built once, on the first call. Clause keeps a pointer to its entry, so the vector must not
    // grow or be reordered later. The order of the calls below also sets the order in which forms
    // and next words appear in messages.
    static const std::vector<CommandEntry> table = [] {
        std::vector<CommandEntry> t;
        addTimeCommands(t);
        addPlayerCommands(t);
        addWorldCommands(t);
        addLookCommands(t);
        addConditions(t);
        return t;
    }();
    return table;
}

namespace {

// The pieces are views into `s`, so its characters must outlive the result. Runs of blanks count
// as one and give no empty words.
std::vector<std::string_view> splitBlanks(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') {
            ++i;
        }
        size_t start = i;
        while (i < s.size() && s[i] != ' ') {
            ++i;
        }
        // False only when blanks end the text: for "a " the second pass starts at the end and must
        // not add an empty word.
        if (i > start) {
            out.push_back(s.substr(start, i - start));
        }
    }
    return out;
}

// Joins for a message: one item stands alone, three read "a, b or c".
std::string orList(const std::vector<std::string>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            out += i + 1 == items.size() ? " or " : ", ";
        }
        out += items[i];
    }
    return out;
}

// A word meant as a number, good or bad (its range is checked apart).
bool looksNumeric(const std::string& s) {
    return parseScriptDecimal(s, -INFINITY, INFINITY) || isForeignNumber(s);
}

/// What a number word of a command may be: whole numbers count frames, lives and store
/// integers; the others are decimals within the range of what they measure.
struct NumberRule {
    bool whole = false;
    double lo = 0;
    double hi = 0;
    const char* what = "";
};

// The first test that matches wins, so the order counts: slot names that mean the same under any
// entry come first, then the entries that give their numbers a range of their own, then the
// general cases.
NumberRule numberRule(std::string_view entry, std::string_view slot) {
    if (slot == "N" || slot == "I") {
        if (entry == "frames") {
            return {true, 0, static_cast<double>(kScriptMaxFrames), "a whole number of frames"};
        }
        return {true, INT32_MIN, INT32_MAX, "a 32-bit whole number"};
    }
    if (slot == "FINGER") {
        // Fingers count from 0; ids from 1000 on are the keys' own presses.
        return {true, 0, 999, "a finger"};
    }
    if (slot == "WIDTH") {
        return {true, 320, 7680, "a screen width in pixels"};
    }
    if (slot == "HEIGHT") {
        return {true, 240, 4320, "a screen height in pixels"};
    }
    if (entry == "dt") {
        // A window's frame after a stall (a dragged window, a sleeping laptop) is long.
        return {false, 0, kScriptMaxSeconds, "a frame time in seconds"};
    }
    // Must stay above the prefix test that follows, which "wallclock at" would also pass; it would
    // then accept negative times.
    if (entry == "wallclock at") {
        return {false, 0, kScriptMaxClockJump, "a time in seconds since 1970"};
    }
    if (entry.substr(0, 9) == "wallclock") {
        return {false, -kScriptMaxClockJump, kScriptMaxClockJump, "a number of seconds"};
    }
    if (slot == "S" || slot == "SECONDS") {
        return {false, 0, kScriptMaxSeconds, "a number of seconds"};
    }
    return {false, -kScriptMaxCoordinate, kScriptMaxCoordinate, "a decimal number"};
}

/// Why a number word does not fit its rule; nothing when it does.
std::optional<std::string> numberWordProblem(const NumberRule& rule, const std::string& w) {
    // Bounds of whole rules are kept as doubles, which hold 32-bit values exactly, so the casts
    // change nothing for them.
    const bool fits = rule.whole ? parseScriptInteger(w, static_cast<int64_t>(rule.lo),
                                                      static_cast<int64_t>(rule.hi))
                                       .has_value()
                                 : parseScriptDecimal(w, rule.lo, rule.hi).has_value();
    if (fits) {
        return std::nullopt;
    }
    // Separates a word that is no number at all from one that is written wrongly or out of range,
    // which gets the message with the rule's limits.
    if (!looksNumeric(w)) {
        return "'" + w + "' is not a number";
    }
    return numberProblem(w, rule.what, rule.lo, rule.hi);
}

/// A value whose type the field or operation decides: a word that reads as a number must be
/// one the grammar allows, or it would reach the game as some other number or as text.
std::optional<std::string> valueWordProblem(const Word& w) {
    // Quotes mark text, so "12" in quotes is accepted as it stands.
    if (w.quoted) {
        return std::nullopt;
    }
    if (isForeignNumber(w.text)) {
        return "'" + w.text + "' is not a number the script knows (write text in quotes)";
    }
    // Parsed twice: the infinite bounds tell whether it is a decimal at all, the finite ones
    // whether it is small enough. A plain word fails the first and passes as text.
    if (parseScriptDecimal(w.text, -INFINITY, INFINITY) &&
        !parseScriptDecimal(w.text, -kScriptMaxFloat, kScriptMaxFloat)) {
        return numberProblem(w.text, "a number", -kScriptMaxFloat, kScriptMaxFloat);
    }
    return std::nullopt;
}

bool isComparison(std::string_view s) {
    return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">=";
}

// A capital word in a form that is missing from this list becomes an Any slot and its number goes
// unchecked, so a new number slot has to be added here, with a range in numberRule if the default
// does not suit.
bool isNumberSlot(std::string_view s) {
    static const std::vector<std::string_view> numbers = {
        "N",      "S",      "X",       "Y",          "Z",       "DX",
        "DY",     "DZ",     "YAW",     "PITCH",      "ROLL",    "V",
        "I",      "METRES", "DEGREES", "BRIGHTNESS", "SECONDS", "METRES_PER_SECOND",
        "FINGER", "WIDTH",  "HEIGHT"};
    return std::find(numbers.begin(), numbers.end(), s) != numbers.end();
}

/// One word of a form and what it accepts.
struct Slot {
    enum class Kind { Literal, Choice, Comparison, Dotted, Number, Any, Rest } kind;
    std::string_view text;
};

// The tests overlap, so their order matters: "ARG..." also holds dots and must be caught before
// Dotted, and "on|off" starts with a lowercase letter and must be caught before Literal. The slot
// keeps a view of the form's text.
Slot classify(std::string_view w) {
    if (w.size() > 3 && w.substr(w.size() - 3) == "...") {
        return {Slot::Kind::Rest, w};
    }
    if (w == "OP") {
        return {Slot::Kind::Comparison, w};
    }
    if (w.find('|') != std::string_view::npos) {
        return {Slot::Kind::Choice, w};
    }
    if (!w.empty() && w[0] >= 'a' && w[0] <= 'z') {
        return {Slot::Kind::Literal, w};
    }
    if (w.find('.') != std::string_view::npos) {
        return {Slot::Kind::Dotted, w};
    }
    if (isNumberSlot(w)) {
        return {Slot::Kind::Number, w};
    }
    return {Slot::Kind::Any, w};
}

/// A form compiled: the words every command has, an optional trailing group, and whether
/// any number of words may follow.
struct Form {
    std::vector<Slot> required;
    std::vector<Slot> optional;
    bool rest = false;
};

// Brackets are stripped before a word is classified, so "[ARG...]" is still seen as a rest. "P [by
// X]" gives one required slot and two optional ones.
Form compile(std::string_view text) {
    Form f;
    bool inGroup = false;
    for (std::string_view w : splitBlanks(text)) {
        if (!w.empty() && w.front() == '[') {
            inGroup = true;
            w.remove_prefix(1);
        }
        bool closes = !w.empty() && w.back() == ']';
        if (closes) {
            w.remove_suffix(1);
        }
        Slot s = classify(w);
        // A rest becomes a flag and takes no slot; fit() meets its words as indices beyond the
        // slots.
        if (s.kind == Slot::Kind::Rest) {
            f.rest = true;
        } else {
            (inGroup ? f.optional : f.required).push_back(s);
        }
        // Done after the word is stored, so that the word carrying the bracket still belongs to
        // the group.
        if (closes) {
            inGroup = false;
        }
    }
    return f;
}

// "a|b|c" gives three options. The loop runs while `start` equals the size too, so a trailing bar
// gives an empty last option.
std::vector<std::string> choices(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t bar = text.find('|', start);
        if (bar == std::string_view::npos) {
            bar = text.size();
        }
        out.emplace_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    return out;
}

/// How words fit one form.
struct Fit {
    // Decided before any word is looked at; when it is false the other two fields keep their
    // defaults and say nothing.
    bool countFits = false;
    // Cleared only when a literal is the first word to fail. A bad number before the literal ends
    // the check early and leaves this true.
    bool literalsFit = true;
    std::optional<std::string> error;  // the first word that does not fit
};

// Tries words [first, end) on one form: the count first, then word by word up to the first that
// does not fit. The words fit when countFits is true and `error` is empty; callers must look at
// both.
Fit fit(std::string_view entry, const Form& form, const Command& c, size_t first, size_t end) {
    Fit r;
    const size_t n = end - first;
    const size_t need = form.required.size();
    // The optional group comes whole or not at all: with two required and three optional slots, 2
    // or 5 words fit, 3 or 4 do not. With a rest, any count from the required one up will do.
    r.countFits = n == need || (n == need + form.optional.size() && !form.optional.empty()) ||
                  (form.rest && n >= need);
    if (!r.countFits) {
        return r;
    }
    for (size_t i = 0; i < n; ++i) {
        const Slot* s = nullptr;
        if (i < need) {
            s = &form.required[i];
        } else if (i - need < form.optional.size()) {
            // Without a rest, the count check ensures that a slot is found for each word; only a
            // rest leaves `s` null.
            s = &form.optional[i - need];
        }
        const Word& w = c.words[first + i];
        if (!s) {
            // Words of a trailing ARG...: values for the operation.
            if (auto e = valueWordProblem(w)) {
                r.error = e;
                return r;
            }
            continue;
        }
        switch (s->kind) {
            case Slot::Kind::Literal:
                // A quoted word is text even when it spells the literal.
                if (w.quoted || w.text != s->text) {
                    r.literalsFit = false;
                    r.error = "expected '" + std::string(s->text) + "'";
                    return r;
                }
                break;
            case Slot::Kind::Choice: {
                std::vector<std::string> options = choices(s->text);
                if (w.quoted ||
                    std::find(options.begin(), options.end(), w.text) == options.end()) {
                    r.error = "expected " + orList(options) + ", not '" + w.text + "'";
                    return r;
                }
                break;
            }
            case Slot::Kind::Comparison:
                if (!isComparison(w.text)) {
                    r.error = "unknown comparison '" + w.text + "'";
                    return r;
                }
                break;
            case Slot::Kind::Dotted:
                if (w.text.find('.') == std::string::npos) {
                    r.error = "'" + w.text + "' is not " + std::string(s->text);
                    return r;
                }
                break;
            case Slot::Kind::Number:
                // The entry's name goes along because the same slot can have different limits: N
                // ends at kScriptMaxFrames under `frames`, and at 32 bits elsewhere.
                if (auto e = numberWordProblem(numberRule(entry, s->text), w.text)) {
                    r.error = e;
                    return r;
                }
                break;
            case Slot::Kind::Any:
                if (s->text == "VALUE") {
                    if (auto e = valueWordProblem(w)) {
                        r.error = e;
                        return r;
                    }
                }
                break;
            // compile() stores no slot of this kind; the case completes the switch.
            case Slot::Kind::Rest:
                break;
        }
    }
    return r;
}

/// Whether a form has literal words and the command spells every one of them that its
/// words reach.
bool spellsLiterals(const Form& form, const Command& c, size_t first, size_t end) {
    // Stays false for a form without literals, or when the command ends before the first of them,
    // so such a form is not taken for the one meant.
    bool any = false;
    // Required and optional slots in a row give the same word positions as fit() uses, but here
    // the count need not match: a command cut short still shows which form it began.
    std::vector<Slot> slots = form.required;
    slots.insert(slots.end(), form.optional.begin(), form.optional.end());
    for (size_t i = 0; i < slots.size() && first + i < end; ++i) {
        if (slots[i].kind != Slot::Kind::Literal) {
            continue;
        }
        const Word& w = c.words[first + i];
        if (w.quoted || w.text != slots[i].text) {
            return false;
        }
        any = true;
    }
    return any;
}

std::string written(const CommandEntry& e, std::string_view form) {
    std::string out(e.name);
    if (!form.empty()) {
        out += " ";
        out += form;
    }
    return out;
}

std::string allForms(const std::vector<const CommandEntry*>& entries) {
    std::string out;
    for (const CommandEntry* e : entries) {
        // An entry without forms is treated as having one empty form, so its bare name still shows
        // up in the list.
        for (std::string_view f : e->forms.empty() ? std::vector<std::string_view>{""} : e->forms) {
            if (!out.empty()) {
                out += " | ";
            }
            out += written(*e, f);
        }
    }
    return out;
}

// Returns nothing and sets `form` when some form fits; the first that fits wins, so an earlier
// form hides a later one that takes the same words. `form` is left alone on failure.
std::optional<std::string> checkForms(const CommandEntry& e, const Command& c, size_t first,
                                      size_t end, int& form) {
    if (e.forms.empty()) {
        if (end == first) {
            form = 0;
            return std::nullopt;
        }
        return "expected: " + written(e, "");
    }
    // Holds one result per form in the same order, so that index `i` means the same form in both
    // lists below.
    std::vector<Fit> fits;
    for (size_t i = 0; i < e.forms.size(); ++i) {
        Fit f = fit(e.name, compile(e.forms[i]), c, first, end);
        if (f.countFits && !f.error) {
            form = static_cast<int>(i);
            return std::nullopt;
        }
        fits.push_back(std::move(f));
    }
    // A form whose own literal words the command spells ("teleport P by ...") is the one
    // meant, whatever else is wrong.
    for (size_t i = 0; i < e.forms.size(); ++i) {
        if (spellsLiterals(compile(e.forms[i]), c, first, end)) {
            // `error` is certainly set here when the count fits, since a form without one has
            // returned above; an empty result would mean success. With a form "P by DX DY DZ",
            // five words name the wrong word, while "P by 1" gets the whole form shown.
            return fits[i].countFits ? fits[i].error : "expected: " + written(e, e.forms[i]);
        }
    }
    // Else one form that the words almost fit says best what is wrong; else every form.
    const Fit* candidate = nullptr;
    int candidates = 0;
    for (const Fit& f : fits) {
        if (f.countFits && f.literalsFit) {
            candidate = &f;
            ++candidates;
        }
    }
    // With two or more candidates, the error of one could mislead, so the forms are listed
    // instead.
    if (candidates == 1) {
        return candidate->error;
    }
    return "expected: " + allForms({&e});
}

/// The words of an entry's name.
std::vector<std::string_view> nameWords(const CommandEntry& e) {
    return splitBlanks(e.name);
}

}  // namespace

// Works in two passes over the table: the first looks for the entry, the second runs only for an
// unfinished name and collects how it could go on. `out` is written once an entry is found, even
// if its arguments are then rejected, so it is of use only when no message comes back.
std::optional<std::string> parseClause(Command& c, size_t at, size_t end, bool condition,
                                       Clause& out) {
    const char* what = condition ? "condition" : "command";
    // Also guarantees that the word at `at` exists, which the "unknown" message below relies on.
    if (at >= end) {
        return std::string("a ") + what + " is missing";
    }
    // The longest name the words spell, and the longest prefix of any name they spell.
    const CommandEntry* best = nullptr;
    size_t bestLength = 0;
    size_t prefix = 0;
    for (const CommandEntry& e : commandTable()) {
        // An entry with a check function is a condition, any other a command, so the two kinds
        // never compete for a name.
        if ((e.check != nullptr) != condition) {
            continue;
        }
        std::vector<std::string_view> name = nameWords(e);
        size_t k = 0;
        while (k < name.size() && at + k < end && !c.words[at + k].quoted &&
               c.words[at + k].text == name[k]) {
            ++k;
        }
        prefix = std::max(prefix, k);
        // Only a name spelled in full counts, and a longer one replaces a shorter: if both `dump`
        // and `dump tree` were entries, "dump tree" would go to the second. Of two equal names the
        // first in the table stays.
        if (k == name.size() && k > bestLength) {
            best = &e;
            bestLength = k;
        }
    }
    if (!best) {
        if (prefix == 0) {
            return std::string("unknown ") + what + " '" + c.word(at) + "'";
        }
        // The words start a name but do not finish one: say which words may come next.
        std::string said;
        for (size_t i = 0; i < prefix; ++i) {
            said += (i ? " " : "") + c.word(at + i);
        }
        std::vector<std::string> next;
        std::vector<const CommandEntry*> family;
        for (const CommandEntry& e : commandTable()) {
            if ((e.check != nullptr) != condition) {
                continue;
            }
            std::vector<std::string_view> name = nameWords(e);
            // The name must have a word left after the prefix, which is read as name[prefix]
            // below.
            bool starts = name.size() > prefix;
            for (size_t i = 0; starts && i < prefix; ++i) {
                starts = name[i] == c.word(at + i);
            }
            if (!starts) {
                continue;
            }
            family.push_back(&e);
            std::string w(name[prefix]);
            // Names that share their next word list it once: "set pref int" and another "set pref"
            // name both offer "pref" after "set".
            if (std::find(next.begin(), next.end(), w) == next.end()) {
                next.push_back(w);
            }
        }
        std::string msg = "after '" + said + "' comes " + orList(next);
        // The command may simply stop after the prefix, and then there is no wrong word to quote.
        if (at + prefix < end) {
            msg += ", not '" + c.word(at + prefix) + "'";
        }
        return msg + " (expected: " + allForms(family) + ")";
    }
    out.entry = best;
    out.first = at + bestLength;
    out.end = end;
    // An entry with its own parse function skips checkForms, so its form stays 0.
    out.form = 0;
    // The parser gets the command itself, not a copy, and its verdict is final: the forms then
    // serve only for messages.
    if (best->parse) {
        return best->parse(c, out.first, out.end);
    }
    return checkForms(*best, c, out.first, out.end, out.form);
}

}  // namespace fg
