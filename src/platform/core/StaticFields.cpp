/*
 * Holds one process-wide table of named entries and can run their reset functions in the order
 * they were added. Names are unique: a second add under a known name is ignored. The assign
 * overloads convert a Value to the destination's type and leave the destination unchanged when
 * that fails.
 */
#include "platform/core/StaticFields.h"

namespace fg {

StaticFields& StaticFields::instance() {
    static StaticFields table;
    return table;
}

void StaticFields::add(Entry e) {
    if (find(e.name)) {
        return;
    }
    entries_.push_back(std::move(e));
}

void StaticFields::addReset(std::string name, std::function<void()> reset) {
    add(Entry{std::move(name), nullptr, nullptr, std::move(reset)});
}

const StaticFields::Entry* StaticFields::find(std::string_view name) const {
    for (const auto& e : entries_) {
        if (e.name == name) {
            return &e;
        }
    }
    return nullptr;
}

void StaticFields::resetAll() {
    for (auto& e : entries_) {
        if (e.reset) {
            e.reset();
        }
    }
}

bool StaticFields::assign(int& dst, const Value& v) {
    auto r = toInt(v);
    if (r) {
        dst = *r;
    }
    return r.has_value();
}

bool StaticFields::assign(bool& dst, const Value& v) {
    auto r = toBool(v);
    // Tests whether the conversion gave a result, not the bool itself: a Value that converts to
    // false is still stored and returns true.
    if (r) {
        dst = *r;
    }
    return r.has_value();
}

bool StaticFields::assign(float& dst, const Value& v) {
    auto r = toFloat(v);
    if (r) {
        dst = *r;
    }
    return r.has_value();
}

bool StaticFields::assign(std::string& dst, const Value& v) {
    auto r = toStringValue(v);
    if (r) {
        dst = *r;
    }
    return r.has_value();
}

}  // namespace fg
