#pragma once
// Process-wide static fields that the automation can read and write by "Class.field"
// (`set static GuiManagers.lvlNumber 5`), and reset to their initial values when a test
// starts the game afresh in the same process.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Value.h"

namespace fg {

class StaticFields {
public:
    struct Entry {
        std::string name;  // "Class.field"
        std::function<Value()> get;
        std::function<bool(const Value&)> set;
        std::function<void()> reset;
    };

    /// The one table of the process.
    static StaticFields& instance();

    /// Registers a plain static variable under "Class.field"; its current value is taken
    /// as the initial one. Registering a name twice keeps the first entry.
    template <class T>
    void add(std::string name, T* variable) {
        T initial = *variable;
        add(Entry{std::move(name), [variable] { return Value(*variable); },
                  [variable](const Value& v) { return assign(*variable, v); },
                  [variable, initial] { *variable = initial; }});
    }
    /// Registers something that only resets (a singleton reference, a cache).
    void addReset(std::string name, std::function<void()> reset);
    void add(Entry e);

    const Entry* find(std::string_view name) const;
    const std::vector<Entry>& entries() const { return entries_; }
    /// Puts every registered field back to its initial value, as at process start.
    void resetAll();

private:
    static bool assign(int& dst, const Value& v);
    static bool assign(bool& dst, const Value& v);
    static bool assign(float& dst, const Value& v);
    static bool assign(std::string& dst, const Value& v);
    std::vector<Entry> entries_;
};

}  // namespace fg
