#pragma once
// A scene owns its objects in creation order. The engine keeps two: the active scene and
// the set of objects that survive scene loads.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fg {

class Engine;
class GameObject;
class World;

/// Something a scene steps at every fixed step, after fixed update (the physics world).
class FixedStepper {
public:
    virtual ~FixedStepper() = default;
    /// One step of `dt` seconds, then dispatch of the contacts that began in it.
    virtual void step(float dt) = 0;
};

class Scene {
public:
    /// A scene of `world`; the `persistent` one holds the objects that survive scene loads.
    Scene(World& world, std::string name, int buildIndex, bool persistent = false);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    World& world() const { return world_; }
    /// The engine this scene belongs to (the engine room defines it: every world of a
    /// running game is an engine).
    Engine& engine() const;
    bool persistent() const { return persistent_; }
    /// An identity no other scene of the process ever has (a scene loaded again gets a new
    /// one), for whoever keeps data about a scene's content.
    uint64_t uid() const { return uid_; }

    /// Creates an active object, a root unless `parent` is given.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    const std::vector<GameObject*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }
    /// Objects in creation order (destroyed ones stay until the end of the frame).
    std::vector<GameObject*> objects() const;

    /// An active object by name, or by path "a/b/c" from a root; inactive ones with
    /// `includeInactive`.
    GameObject* find(std::string_view nameOrPath, bool includeInactive = false) const;
    GameObject* findWithTag(std::string_view tag) const;
    void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;

    FixedStepper* stepper() const { return stepper_.get(); }
    void setStepper(std::unique_ptr<FixedStepper> s) { stepper_ = std::move(s); }

private:
    void adopt(std::unique_ptr<GameObject> o);
    std::unique_ptr<GameObject> release(GameObject* o);
    void addRoot(GameObject* o);
    void removeRoot(GameObject* o);

    World& world_;
    std::string name_;
    int buildIndex_;
    bool persistent_;
    uint64_t uid_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::unique_ptr<FixedStepper> stepper_;

    friend class Engine;
    friend class GameObject;
};

}  // namespace fg
