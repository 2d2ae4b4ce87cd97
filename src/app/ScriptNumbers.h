#pragma once
// Numbers written in scenario scripts. They are decimal and checked against the range of what
// they count: an integer is digits with an optional sign (no fraction, no exponent), a
// decimal may have a fraction and an exponent, and neither is ever NaN, infinite or hex. A
// number that does not fit is an error of the script, never a silently different number.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fg {

// What the numbers of the script commands may be.
inline constexpr int64_t kScriptMaxFrames = 100000000;       // as --frames: 19 days at 60 a second
inline constexpr double kScriptMaxSeconds = 1e6;             // frames, waits and ad loads
inline constexpr double kScriptMaxCoordinate = 1e6;          // metres, pixels, degrees, ratios
inline constexpr double kScriptMaxClockJump = 253402300799;  // the lives' whole calendar
inline constexpr double kScriptMaxFloat = 3.4e38;            // what a float field can hold

/// The integer `text` spells, when it lies within lo .. hi.
std::optional<int64_t> parseScriptInteger(std::string_view text, int64_t lo, int64_t hi);

/// The finite decimal number `text` spells, when it lies within lo .. hi.
std::optional<double> parseScriptDecimal(std::string_view text, double lo, double hi);

/// Whether C's number reading would take `text` for a number that the script grammar does
/// not allow ("nan", "inf", "0x10", "1e999"): such a word where a value goes is a mistake,
/// not a string.
bool isForeignNumber(std::string_view text);

/// The message of a number that does not fit: what is wanted, from LO to HI.
std::string numberProblem(std::string_view text, const char* description, double lo, double hi);

}  // namespace fg
