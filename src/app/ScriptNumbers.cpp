/*
 * Turns the words of a script into numbers within a range the caller gives, and builds the message
 * for a word that is refused. Both parsers need the whole word to match and return nullopt alike
 * for bad syntax and for a value outside lo .. hi. The decimal side checks the grammar by hand
 * before strtod converts, and isForeignNumber reuses that check to spot words strtod reads but
 * parseScriptDecimal refuses.
 */
#include "app/ScriptNumbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fg {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Skips a run of digits from `i`; how many there were.
size_t digits(std::string_view s, size_t& i) {
    const size_t from = i;
    while (i < s.size() && isDigit(s[i])) {
        ++i;
    }
    return i - from;
}

// [+-] digits [. digits] [e [+-] digits], with digits on at least one side of the point.
bool isDecimalSyntax(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        ++i;
    }
    size_t whole = digits(s, i);
    size_t fraction = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        fraction = digits(s, i);
    }
    // Lets "5." and ".5" through but stops a lone sign or point.
    if (whole + fraction == 0) {
        return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            ++i;
        }
        if (digits(s, i) == 0) {
            return false;
        }
    }
    return i == s.size();
}

std::string shortest(double d) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", d);
    return buf;
}

}  // namespace

std::optional<int64_t> parseScriptInteger(std::string_view s, int64_t lo, int64_t hi) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i == s.size()) {
        return std::nullopt;
    }
    // Accumulated as a negative number, which reaches one further than a positive one.
    int64_t value = 0;
    for (; i < s.size(); ++i) {
        if (!isDigit(s[i])) {
            return std::nullopt;
        }
        const int digit = s[i] - '0';
        // Tests before multiplying, since signed overflow is undefined. The division truncates
        // toward zero: with value -922337203685477580, digit 8 passes and gives exactly INT64_MIN,
        // while digit 9 makes the bound -922337203685477579 and is refused.
        if (value < (INT64_MIN + digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 - digit;
    }
    if (!negative) {
        // INT64_MIN has no positive counterpart, so negating it would overflow.
        if (value == INT64_MIN) {
            return std::nullopt;
        }
        value = -value;
    }
    if (value < lo || value > hi) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> parseScriptDecimal(std::string_view s, double lo, double hi) {
    if (!isDecimalSyntax(s)) {
        return std::nullopt;
    }
    // strtod needs a terminating NUL, which a string_view does not promise.
    const std::string text(s);
    const double d = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(d) || d < lo || d > hi) {
        return std::nullopt;
    }
    return d;
}

bool isForeignNumber(std::string_view s) {
    if (s.empty()) {
        return false;
    }
    const std::string text(s);
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    // A word strtod reads only in part, such as "12abc", is no number at all.
    const bool cReadsIt = end == text.c_str() + text.size();
    return cReadsIt && (!isDecimalSyntax(s) || !std::isfinite(d));
}

std::string numberProblem(std::string_view text, const char* description, double lo, double hi) {
    return "'" + std::string(text) + "' is not a number here: it wants " + description + " from " +
           shortest(lo) + " to " + shortest(hi);
}

}  // namespace fg
