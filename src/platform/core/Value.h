#pragma once
// A plain value as buttons, timed calls, the automation and the overlay pass them around.

#include <optional>
#include <string>
#include <variant>

namespace fg {

using Value = std::variant<std::monostate, bool, int, float, std::string>;

/// Text of a value as the automation prints it (bools as true/false).
std::string toString(const Value& v);
/// Conversions used when a value feeds a typed field or argument; empty when impossible
/// (a string that is no number, a fractional value for an int).
std::optional<int> toInt(const Value& v);
std::optional<float> toFloat(const Value& v);
std::optional<bool> toBool(const Value& v);
std::optional<std::string> toStringValue(const Value& v);

}  // namespace fg
