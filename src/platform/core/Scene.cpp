/*
 * Owns the game objects of one scene and answers lookups by name, path or tag. Ownership sits in
 * objects_, while roots_ holds plain pointers to the objects without a parent. createObject keeps
 * both lists in step, but adopt and release touch only objects_, and addRoot and removeRoot only
 * roots_, so moving an object between scenes takes both pairs. Single lookups return the first
 * match in list order.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace fg {

namespace {

// Starts at 1, and a destroyed scene's number is not handed out again.
uint64_t nextUid() {
    static uint64_t last = 0;
    return ++last;
}

}  // namespace

Scene::Scene(World& world, std::string name, int buildIndex, bool persistent)
    : world_(world),
      name_(std::move(name)),
      buildIndex_(buildIndex),
      persistent_(persistent),
      uid_(nextUid()) {}

Scene::~Scene() {
    // Children before parents is not needed: objects only point at each other.
    stepper_.reset();
    // Cleared in the body so that the objects go while the scene's other members still exist.
    objects_.clear();
}

GameObject* Scene::createObject(std::string name, GameObject* parent) {
    auto o = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* p = o.get();
    objects_.push_back(std::move(o));
    if (parent) {
        p->parent_ = parent;
        parent->children_.push_back(p);
        // Under an inactive parent the new child starts out inactive in the hierarchy too.
        p->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(p);
    }
    return p;
}

std::vector<GameObject*> Scene::objects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (const auto& o : objects_) {
        out.push_back(o.get());
    }
    return out;
}

GameObject* Scene::find(std::string_view nameOrPath, bool includeInactive) const {
    auto ok = [includeInactive](const GameObject* o) {
        return o->alive() && (includeInactive || o->activeInHierarchy());
    };
    // Any slash selects the path search, which starts only at roots: "/a" matches a root named a,
    // while plain "a" matches at any depth. For "a/b/c", first is "a" and rest is "b/c". Roots may
    // share a name, so the loop goes on until one yields an acceptable object.
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view p = nameOrPath;
        if (!p.empty() && p.front() == '/') {
            p.remove_prefix(1);
        }
        size_t slash = p.find('/');
        std::string_view first = p.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? "" : p.substr(slash + 1);
        for (GameObject* r : roots_) {
            if (r->alive() && r->name() == first) {
                GameObject* o = rest.empty() ? r : r->findChild(rest);
                if (o && ok(o)) {
                    return o;
                }
            }
        }
        return nullptr;
    }
    for (const auto& o : objects_) {
        if (o->name() == nameOrPath && ok(o.get())) {
            return o.get();
        }
    }
    return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_) {
        if (o->tag() == tag && o->activeInHierarchy()) {
            return o.get();
        }
    }
    return nullptr;
}

void Scene::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    for (const auto& o : objects_) {
        if (o->tag() == tag && o->activeInHierarchy()) {
            out.push_back(o.get());
        }
    }
}

void Scene::adopt(std::unique_ptr<GameObject> o) {
    o->scene_ = this;
    objects_.push_back(std::move(o));
}

// Gives null if this scene does not own the object. Its scene_ keeps pointing here until another
// scene adopts it.
std::unique_ptr<GameObject> Scene::release(GameObject* o) {
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [o](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
    if (it == objects_.end()) {
        return nullptr;
    }
    std::unique_ptr<GameObject> out = std::move(*it);
    objects_.erase(it);
    return out;
}

void Scene::addRoot(GameObject* o) {
    roots_.push_back(o);
}

void Scene::removeRoot(GameObject* o) {
    std::erase(roots_, o);
}

}  // namespace fg
