/*
 * Finds things for the world's templates: live components, systems and singletons by type, and
 * kept content by type and key. The tables hold untyped pointers or ids that the header's
 * templates cast back, so an entry must be stored and asked for under the very same type. Setting
 * a type again replaces its entry.
 */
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

EngineObject* World::findSingleton(std::type_index type) const {
    for (const SingletonSlot& s : singletons_) {
        if (s.type == type) {
            // The slot holds an id, so an object marked destroyed but not yet freed also counts as
            // gone.
            EngineObject* o = EngineObject::lookup(s.id);
            return o && o->alive() ? o : nullptr;
        }
    }
    return nullptr;
}

std::shared_ptr<void>& World::keptSlot(std::type_index type, const std::string& key) {
    // A new key gets an empty pointer, which keep() takes as its cue to call make().
    return kept_[{type, key}];
}

void World::setSingletonId(std::type_index type, ObjectId id) {
    for (SingletonSlot& s : singletons_) {
        if (s.type == type) {
            s.id = id;
            return;
        }
    }
    singletons_.push_back({type, id});
}

}  // namespace fg
