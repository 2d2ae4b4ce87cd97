#include "platform/core/World.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace fg {

bool World::usable(const Component* c, bool includeInactive, bool persistentPass) const {
    if (!c->alive() || c->gameObject()->persistent() != persistentPass) {
        return false;
    }
    return includeInactive || c->gameObject()->activeInHierarchy();
}

std::vector<Component*> World::allComponents() const {
    std::vector<Component*> out;
    for (int pass = 0; pass < 2; ++pass) {
        for (Component* c : components_) {
            if (c->alive() && c->gameObject()->persistent() == (pass == 1)) {
                out.push_back(c);
            }
        }
    }
    return out;
}

void World::setSystem(std::type_index type, void* system) {
    for (SystemSlot& s : systems_) {
        if (s.type == type) {
            s.system = system;
            return;
        }
    }
    systems_.push_back({type, system});
}

void* World::findSystem(std::type_index type) const {
    for (const SystemSlot& s : systems_) {
        if (s.type == type) {
            return s.system;
        }
    }
    return nullptr;
}

}  // namespace fg
