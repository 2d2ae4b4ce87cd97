#pragma once
// Sets or clears an environment variable for the life of the object, for tests of what the
// game does with the player's environment (a display, the data folder).

#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace fg::test {

/// Sets or clears an environment variable for the life of the object.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvVar() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace fg::test
