/*
 * Turns a Value into text or into one typed value for whoever receives it. Each conversion tries
 * the types the variant may hold in turn and answers with an empty optional when none fits, so a
 * caller can refuse a bad value instead of storing a made-up one. Strings reach the numeric
 * conversions through one shared parser.
 */
#include "platform/core/Value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fg {

std::string toString(const Value& v) {
    if (std::holds_alternative<bool>(v)) {
        return std::get<bool>(v) ? "true" : "false";
    }
    if (std::holds_alternative<int>(v)) {
        return std::to_string(std::get<int>(v));
    }
    if (std::holds_alternative<float>(v)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(std::get<float>(v)));
        return buf;
    }
    if (std::holds_alternative<std::string>(v)) {
        return std::get<std::string>(v);
    }
    return "(none)";
}

namespace {

// The whole string must be one finite number: "12x" and "inf" fail, and so does a trailing space,
// though strtod skips leading ones.
std::optional<double> parseNumber(const std::string& s) {
    if (s.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(d)) {
        return std::nullopt;
    }
    return d;
}

}  // namespace

std::optional<int> toInt(const Value& v) {
    if (auto* i = std::get_if<int>(&v)) {
        return *i;
    }
    if (auto* b = std::get_if<bool>(&v)) {
        return *b ? 1 : 0;
    }
    double d;
    if (auto* f = std::get_if<float>(&v)) {
        d = *f;
    } else if (auto* s = std::get_if<std::string>(&v)) {
        auto n = parseNumber(*s);
        if (!n) {
            return std::nullopt;
        }
        d = *n;
    } else {
        return std::nullopt;
    }
    // The range test comes before the cast because casting an out-of-range double to int is
    // undefined. 3.0 gives 3 and 2.5 gives nothing; a NaN float fails too, as it differs from
    // itself.
    if (d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0) {
        return std::nullopt;
    }
    return static_cast<int>(d);
}

std::optional<float> toFloat(const Value& v) {
    if (auto* f = std::get_if<float>(&v)) {
        return *f;
    }
    if (auto* i = std::get_if<int>(&v)) {
        return static_cast<float>(*i);
    }
    if (auto* s = std::get_if<std::string>(&v)) {
        auto n = parseNumber(*s);
        if (n) {
            return static_cast<float>(*n);
        }
    }
    return std::nullopt;
}

std::optional<bool> toBool(const Value& v) {
    if (auto* b = std::get_if<bool>(&v)) {
        return *b;
    }
    if (auto* i = std::get_if<int>(&v)) {
        // Only 0 and 1 count as flags; 2 is refused rather than read as true.
        if (*i == 0 || *i == 1) {
            return *i == 1;
        }
        return std::nullopt;
    }
    if (auto* s = std::get_if<std::string>(&v)) {
        if (*s == "true") {
            return true;
        }
        if (*s == "false") {
            return false;
        }
    }
    return std::nullopt;
}

std::optional<std::string> toStringValue(const Value& v) {
    if (std::holds_alternative<std::monostate>(v)) {
        return std::nullopt;
    }
    return toString(v);
}

}  // namespace fg
