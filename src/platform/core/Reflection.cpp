/*
 * Finds fields and operations by linear scan in registration order, so the first match wins.
 */
#include "platform/core/Reflection.h"

namespace fg {

const FieldInfo* ClassInfo::field(std::string_view name) const {
    for (const auto& f : fields_) {
        if (f.name == name) {
            return &f;
        }
    }
    return nullptr;
}

const OpInfo* ClassInfo::op(std::string_view name, int arity) const {
    for (const auto& o : ops_) {
        // A negative arity accepts any parameter count.
        if (o.name == name && (arity < 0 || o.arity == arity)) {
            return &o;
        }
    }
    return nullptr;
}

}  // namespace fg
