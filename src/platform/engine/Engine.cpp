/*
 * Runs the game frame by frame and carries objects through their life: registered, awoken,
 * enabled, started, called each pass, disabled, destroyed. Requests made by game code are mostly
 * deferred: loads wait for the start of a frame, and destroyed objects are only marked and queued
 * until the removal step, so pointers held by a running callback stay valid. Flags on each
 * component (awoken_, enabledCalled_, started_, startQueued_) keep its callbacks paired and
 * unrepeated. The four callback lists mirror which components are live and must drop a component
 * before its memory goes.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <typeinfo>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/store/Store.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"

namespace fg {

namespace {
// Empties the queue before its items are handled, so what callbacks add meanwhile lands in the
// next round.
template <class T>
std::vector<T> take(std::vector<T>& v) {
    std::vector<T> out;
    out.swap(v);
    return out;
}
}  // namespace

Engine::Engine()
    : store_(std::make_unique<Store>()),
      audio_(std::make_unique<AudioSystem>(*this)),
      input_(std::make_unique<Input>()),
      ui_(std::make_unique<UiSystem>(*this, *input_)) {
    // An empty scene stands in until the first load, so lookups that go through active_ have
    // something to ask.
    active_ = std::make_unique<Scene>(*this, "", -1);
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1, true);
    provide<AudioSystem>(audio_.get());
}

Engine::~Engine() {
    // Everything that points at objects is emptied before the scenes free them. No onDisable or
    // onDestroy is called from here.
    scheduler_.clear();
    components_.clear();
    ui_->forgetAll();
    active_.reset();
    persistent_.reset();
    store_->close();
}

// --- build order ---------------------------------------------------------------------------

void Engine::addScene(std::string name, SceneBuilder builder) {
    builds_.push_back({std::move(name), std::move(builder)});
}

int Engine::sceneIndex(std::string_view name) const {
    for (size_t i = 0; i < builds_.size(); ++i) {
        if (builds_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string Engine::sceneName(int index) const {
    if (index < 0 || index >= sceneCount()) {
        return {};
    }
    return builds_[static_cast<size_t>(index)].name;
}

// --- loading -------------------------------------------------------------------------------

void Engine::requestLoad(int index, bool async, std::shared_ptr<AsyncLoad> state) {
    // Only notes the wish; runFrame swaps the scene at the start of a frame, so a callback may ask
    // for a load without losing the object it runs in. A second request of the same kind replaces
    // the first, whose state then gets no further progress.
    PendingLoad p;
    p.index = index;
    p.async = async;
    p.framesLeft = asyncFrames_;
    p.state = std::move(state);
    if (async) {
        asyncLoad_ = std::move(p);
    } else {
        syncLoad_ = std::move(p);
    }
}

void Engine::loadScene(std::string_view name) {
    int index = sceneIndex(name);
    if (index < 0) {
        log_.error("load scene: no scene named '" + std::string(name) + "' in the build order");
        return;
    }
    requestLoad(index, false, nullptr);
}

void Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log_.error("load scene: no scene at build index " + std::to_string(buildIndex));
        return;
    }
    requestLoad(buildIndex, false, nullptr);
}

std::shared_ptr<const AsyncLoad> Engine::loadSceneAsync(std::string_view name) {
    auto state = std::make_shared<AsyncLoad>();
    int index = sceneIndex(name);
    if (index < 0) {
        log_.error("load scene: no scene named '" + std::string(name) + "' in the build order");
        // The caller gets a state even for an unknown scene, but no load holds it, so it makes no
        // progress.
        return state;
    }
    requestLoad(index, true, state);
    return state;
}

std::shared_ptr<const AsyncLoad> Engine::loadSceneAsync(int buildIndex) {
    auto state = std::make_shared<AsyncLoad>();
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log_.error("load scene: no scene at build index " + std::to_string(buildIndex));
        return state;
    }
    requestLoad(buildIndex, true, state);
    return state;
}

// Depth first, with each parent ahead of its children; callers run the final callbacks in this
// order.
void Engine::collectSubtree(GameObject* o, std::vector<GameObject*>& out) const {
    out.push_back(o);
    for (GameObject* c : o->children_) {
        collectSubtree(c, out);
    }
}

void Engine::swapScene(int index) {
    // The old scene's objects get on-disable and destroy, then go.
    if (active_) {
        std::vector<GameObject*> all;
        for (GameObject* r : active_->roots_) {
            collectSubtree(r, all);
        }
        // Everything is marked before the first final callback runs, so a callback that searches
        // the world no longer finds its dying neighbours.
        for (GameObject* o : all) {
            o->markDestroyed();
            for (auto& c : o->components_) {
                c->markDestroyed();
                syncLists(c.get());
            }
            scheduler_.stopRoutinesOfObject(*o);
        }
        for (GameObject* o : all) {
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                callDisable(c);
                if (c->awoken_) {
                    c->onDestroy();
                }
            }
        }
        // The component list and the callback lists hold bare pointers, so they are purged before
        // active_.reset() frees the components.
        std::erase_if(components_, [](Component* c) { return !c->alive(); });
        compactLists();
        Scene* old = active_.get();
        // Queued objects of the old scene go with it, and their entries would dangle. Entries of
        // persistent objects stay for flushDestroyed().
        std::erase_if(destroyQueue_, [old](GameObject* o) { return o->scene_ == old; });
        std::erase_if(componentDestroyQueue_,
                      [old](Component* c) { return c->gameObject_->scene_ == old; });
        active_.reset();
    }
    active_ = std::make_unique<Scene>(*this, builds_[static_cast<size_t>(index)].name, index);
    time_.timeSinceLevelLoad = 0;
    // While this is set, registerComponent() and activateTree() update flags and lists but call
    // nothing, so the first awake sees the whole scene built.
    building_ = true;
    builds_[static_cast<size_t>(index)].builder(*active_);
    building_ = false;
    // Awake and on-enable in hierarchy order, for objects active in the hierarchy.
    std::vector<GameObject*> roots = active_->roots_;
    // Walks a copy, since awake may create roots or move one away with dontDestroyOnLoad(). An
    // object destroyed on the way is only marked, so its pointer still holds.
    for (GameObject* r : roots) {
        initialActivate(r);
    }
}

void Engine::initialActivate(GameObject* o) {
    if (!o->alive() || !o->activeInHierarchy_) {
        return;
    }
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (!c->alive()) {
            continue;
        }
        // May already be set: a component added by another object's awake was awoken in
        // registerComponent().
        if (!c->awoken_) {
            c->awoken_ = true;
            c->awake();
        }
        // awake may have hidden the object. The remaining components and the children are left for
        // activateTree(), which wakes them when it is shown again.
        if (!o->activeInHierarchy()) {
            return;
        }
        if (c->enabled_ && c->alive()) {
            callEnable(c);
        }
    }
    std::vector<GameObject*> kids = o->children_;
    for (GameObject* k : kids) {
        initialActivate(k);
    }
}

void Engine::dontDestroyOnLoad(GameObject* object) {
    if (!object) {
        return;
    }
    // A child cannot outlive its tree alone, so the whole tree moves, starting from its root.
    GameObject* root = object;
    while (root->parent_) {
        root = root->parent_;
    }
    if (root->persistent()) {
        return;
    }
    Scene& from = root->scene();
    std::vector<GameObject*> nodes;
    collectSubtree(root, nodes);
    // The root entry and the ownership of each node move separately: the old scene forgets the
    // root, hands over every node, and only then does the persistent scene list the root.
    from.removeRoot(root);
    for (GameObject* n : nodes) {
        persistent_->adopt(from.release(n));
    }
    persistent_->addRoot(root);
    guiPass_.orderChanged();  // the gui pass calls the persistent objects last
}

// --- objects -------------------------------------------------------------------------------

void Engine::destroy(GameObject* object) {
    // The alive test keeps an object from being queued twice. Marking takes the whole subtree out
    // of the passes at once; the final callbacks and the freeing wait for flushDestroyed().
    if (!object || !object->alive()) {
        return;
    }
    std::vector<GameObject*> nodes;
    collectSubtree(object, nodes);
    for (GameObject* n : nodes) {
        n->markDestroyed();
        for (auto& c : n->components_) {
            c->markDestroyed();
            syncLists(c.get());
        }
        scheduler_.stopRoutinesOfObject(*n);
    }
    // Only the top is queued, as flushDestroyed() gathers the subtree again.
    destroyQueue_.push_back(object);
}

void Engine::destroy(Component* component) {
    if (!component || !component->alive()) {
        return;
    }
    component->markDestroyed();
    syncLists(component);
    scheduler_.stopRoutinesOf(*component);
    componentDestroyQueue_.push_back(component);
}

void Engine::destroy(GameObject* object, float seconds) {
    if (!object) {
        return;
    }
    // The object may be gone before the call is due, so the action holds a Ref and does nothing
    // when it comes back empty.
    Ref<GameObject> ref(object);
    // Due in game time, so timeScale stretches the wait: at time 10, a delay of 2.5 falls due at
    // 12.5. A negative delay counts as zero.
    scheduler_.addTimedAction(
        object->id(), "destroy " + object->name(),
        [this, ref] {
            if (GameObject* o = ref.get()) {
                destroy(o);
            }
        },
        time_.time + std::max(0.0f, seconds), time_.frameCount);
}

void Engine::flushDestroyed() {
    // Final callbacks may destroy more; a few rounds settle any chain.
    for (int round = 0; round < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty());
         ++round) {
        // Ids are kept instead of pointers, so whatever is freed during the round is looked up as
        // null and skipped.
        std::vector<ObjectId> roots;
        for (GameObject* o : take(destroyQueue_)) {
            roots.push_back(o->id());
        }
        std::vector<ObjectId> comps;
        for (Component* c : take(componentDestroyQueue_)) {
            comps.push_back(c->id());
        }
        for (ObjectId id : roots) {
            auto* o = static_cast<GameObject*>(EngineObject::lookup(id));
            if (!o) {
                continue;
            }
            std::vector<GameObject*> nodes;
            collectSubtree(o, nodes);
            for (GameObject* n : nodes) {
                for (size_t i = 0; i < n->components_.size(); ++i) {
                    Component* c = n->components_[i].get();
                    callDisable(c);
                    if (c->awoken_) {
                        // Cleared so that onDestroy runs once. A component destroyed by itself and
                        // then with its object in the same frame is reached through both roots and
                        // comps.
                        c->awoken_ = false;
                        c->onDestroy();
                    }
                }
            }
        }
        for (ObjectId id : comps) {
            auto* c = static_cast<Component*>(EngineObject::lookup(id));
            if (!c) {
                continue;
            }
            callDisable(c);
            if (c->awoken_) {
                c->awoken_ = false;
                c->onDestroy();
            }
        }
        // Runs after the callbacks and before any freeing, so that no list is left pointing at
        // freed memory.
        std::erase_if(components_, [](Component* c) { return !c->alive(); });
        compactLists();
        // Single components go before whole objects, because removing one needs its object's
        // component list.
        for (ObjectId id : comps) {
            auto* c = static_cast<Component*>(EngineObject::lookup(id));
            if (!c) {
                continue;
            }
            auto& list = c->gameObject_->components_;
            std::erase_if(list, [c](const ComponentPtr& p) { return p.get() == c; });
        }
        for (ObjectId id : roots) {
            auto* o = static_cast<GameObject*>(EngineObject::lookup(id));
            if (o) {
                destroyNow(o);
            }
        }
    }
}

// Expects the final callbacks to have run and the lists to be compacted. The object is first
// detached from its parent or its scene's roots, so nothing above still points into the tree.
void Engine::destroyNow(GameObject* o) {
    if (o->parent_) {
        std::erase(o->parent_->children_, o);
        o->parent_ = nullptr;
    } else {
        o->scene_->removeRoot(o);
    }
    std::vector<GameObject*> nodes;
    collectSubtree(o, nodes);
    // Gathers ownership of the whole tree first, so that no node is freed while the others are
    // still being released.
    std::vector<std::unique_ptr<GameObject>> owned;
    for (GameObject* n : nodes) {
        owned.push_back(n->scene_->release(n));
    }
    // Freed here, after every component pointer has left the update list.
}

GameObject* Engine::find(std::string_view nameOrPath, bool includeInactive) const {
    // The active scene wins when both scenes hold a match.
    if (GameObject* o = active_->find(nameOrPath, includeInactive)) {
        return o;
    }
    return persistent_->find(nameOrPath, includeInactive);
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    if (GameObject* o = active_->findWithTag(tag)) {
        return o;
    }
    return persistent_->findWithTag(tag);
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    active_->findAllWithTag(tag, out);
    persistent_->findAllWithTag(tag, out);
    return out;
}

// --- object model hooks --------------------------------------------------------------------

void Engine::registerComponent(Component* c) {
    // Numbers only rise and are not reused, which gives every pass a definite creation order.
    c->order_ = nextOrder_++;
    components_.push_back(c);
    // A class that has no class table of its own (a subclass without FG_COMPONENT) may
    // override anything: it gets every callback.
    const ClassInfo& info = c->classInfo();
    c->frameCallbacks_ = info.type() && *info.type() == typeid(*c) ? info.frameCallbacks()
                                                                   : uint8_t{kAllFrameCallbacks};
    // The component joins its lists before awake and start. The update passes skip it until
    // started_ is set, while the gui pass makes no such check.
    syncLists(c);
    ui_->componentMade(*c);
    if (building_ || !c->gameObject_->activeInHierarchy()) {
        return;  // awake comes with the first activation
    }
    c->awoken_ = true;
    c->awake();
    // Asked again because awake itself may disable or destroy the component, or hide its object.
    if (c->enabled_ && c->alive() && c->gameObject_->activeInHierarchy()) {
        callEnable(c);
    }
}

void Engine::componentEnabledChanged(Component* c) {
    // The lists follow the flag even when no callback is due. A component not yet awoken, or on a
    // hidden object, gets its onEnable when the object is activated.
    syncLists(c);
    if (!c->awoken_ || !c->gameObject_->activeInHierarchy()) {
        return;
    }
    if (c->enabled_) {
        callEnable(c);
    } else {
        callDisable(c);
    }
}

// enabledCalled_ pairs each onEnable with one later onDisable, so calling this twice in a row is
// harmless. start is not called here but queued by id, since the component may be freed before the
// queue is run.
void Engine::callEnable(Component* c) {
    if (!c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->onEnable();
    }
    if (!c->started_ && !c->startQueued_ && c->alive()) {
        c->startQueued_ = true;
        startQueue_.push_back(c->id());
    }
}

// Must follow every change to a component's enabled, active or alive state, or a pass would call
// the wrong set. Repeating it changes nothing, as add and remove check the marks first.
void Engine::syncLists(Component* c) {
    const uint8_t mask = c->frameCallbacks_;
    if (mask == 0) {
        return;
    }
    const bool live = c->isActiveAndEnabled();
    for (CallbackList* list : {&updates_, &lateUpdates_, &fixedUpdates_, &guiPass_}) {
        if (mask & list->bit()) {
            live ? list->add(c) : list->remove(c);
        }
    }
}

// Must not run during a pass, as erasing entries would shift those the pass is walking. Both
// callers run between passes.
void Engine::compactLists() {
    for (CallbackList* list : {&updates_, &lateUpdates_, &fixedUpdates_, &guiPass_}) {
        list->compact();
    }
    ui_->forgetDestroyed();
}

size_t Engine::liveInPass(FrameCallback pass) const {
    for (const CallbackList* list : {&updates_, &lateUpdates_, &fixedUpdates_, &guiPass_}) {
        if (list->bit() == pass) {
            return list->liveCount();
        }
    }
    return 0;
}

// Does nothing unless onEnable was called before, so a component that never became active gets no
// onDisable.
void Engine::callDisable(Component* c) {
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->onDisable();
    }
}

void Engine::activateTree(GameObject* o, bool active) {
    // The flag and the lists change before any callback, so a pass under way already skips
    // components of an object just hidden.
    o->activeInHierarchy_ = active;
    for (const auto& c : o->components_) {
        syncLists(c.get());
    }
    if (building_) {
        // While a scene is built only the flags change; callbacks follow the build.
        for (GameObject* k : o->children_) {
            if (k->activeSelf_) {
                activateTree(k, active);
            }
        }
        return;
    }
    // Hiding an object ends its routines; showing it again does not resume them here.
    if (!active) {
        scheduler_.stopRoutinesOfObject(*o);
    }
    // Goes by index and reads the size each time, since a callback may add components to this very
    // object.
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (!c->alive()) {
            continue;
        }
        if (active) {
            if (!o->activeInHierarchy()) {
                return;  // an earlier callback hid the object again
            }
            if (!c->awoken_) {
                c->awoken_ = true;
                c->awake();
            }
            if (c->enabled_ && c->alive() && o->activeInHierarchy()) {
                callEnable(c);
            }
        } else {
            callDisable(c);
        }
    }
    // The children are copied because callbacks may rearrange them. The test below skips a child
    // that a callback has already switched, and the rest of the walk once this object has been
    // switched back.
    std::vector<GameObject*> kids = o->children_;
    for (GameObject* k : kids) {
        // Only children whose own flag is on change state with their parent.
        if (k->alive() && k->activeSelf_ && k->activeInHierarchy_ != active &&
            o->activeInHierarchy_ == active) {
            activateTree(k, active);
        }
    }
}

// --- the frame -----------------------------------------------------------------------------

void Engine::runStarts() {
    // The size is read on each turn, so a component enabled by another's start is started in the
    // same frame.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        auto* c = static_cast<Component*>(EngineObject::lookup(startQueue_[i]));
        if (!c) {
            continue;
        }
        // Cleared even when start is skipped; otherwise callEnable() would not queue the component
        // again.
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) {
            continue;  // queued again when it is next enabled
        }
        c->started_ = true;
        c->start();
    }
    startQueue_.clear();
}

void Engine::runFrame(float realDt) {
    if (realDt < 0) {
        realDt = 0;
    }
    ++time_.frameCount;
    const uint64_t frame = time_.frameCount;
    time_.unscaledDeltaTime = realDt;
    time_.realtimeSinceStartup += realDt;

    // 1. Scene loads.
    if (syncLoad_.index >= 0) {
        int index = syncLoad_.index;
        // Cleared before the swap, so a load requested by an awake of the new scene survives and
        // runs next frame.
        syncLoad_ = {};
        asyncLoad_ = {};  // a synchronous load supersedes one in progress
        swapScene(index);
    } else if (asyncLoad_.index >= 0 && asyncLoad_.framesLeft <= 0) {
        PendingLoad p = std::move(asyncLoad_);
        asyncLoad_ = {};
        swapScene(p.index);
        if (p.state) {
            p.state->progress = 1.0f;
            p.state->isDone = true;
        }
    }

    // A long stall is cut before scaling: 0.5 s of real time with a limit of 1/3 and a scale of 1
    // advances the game by 0.333 s. A scale of 0 stops game time and adds no fixed steps.
    float dt = std::min(realDt, time_.maxFrameTime) * time_.timeScale;
    time_.deltaTime = dt;
    time_.time += dt;
    // Comes after the swap has zeroed it, so a new scene's first frame already counts its own dt.
    time_.timeSinceLevelLoad += dt;

    // 2. Input.
    input_->beginFrame();
    ui_->beginFrame();
    for (size_t i = 0; i < pumps_.size(); ++i) {
        pumps_[i]();
    }

    // 3. Start.
    runStarts();

    // 4. Fixed steps.
    fixedAccumulator_ += dt;
    const double step = time_.fixedDeltaTime;
    // Whole steps are taken and the rest carried over: with a step of 0.02, a dt of 0.05 runs two
    // steps and leaves 0.01, and the next such frame runs three. The small margin keeps rounding
    // from putting off a step that is due.
    while (fixedAccumulator_ + 1e-9 >= step) {
        fixedAccumulator_ -= step;
        time_.inFixedStep = true;
        // Code inside a step reads the fixed step as deltaTime; the frame's own dt is put back
        // after each step.
        time_.deltaTime = time_.fixedDeltaTime;
        fixedUpdates_.forEach([](Component* c) {
            if (c->started_) {
                c->fixedUpdate();
            }
        });
        // The stepper moves after the components' fixedUpdate, so what they set takes effect in
        // the same step.
        if (FixedStepper* s = active_->stepper()) {
            s->step(time_.fixedDeltaTime);
        }
        time_.inFixedStep = false;
        time_.deltaTime = dt;
    }

    // 5. Update.
    updates_.forEach([](Component* c) {
        // A component enabled after runStarts() is in the list but not yet started, so its first
        // update waits for its start.
        if (c->started_) {
            c->update();
        }
    });

    // 6. Timed calls, then routines.
    scheduler_.run(frame, time_.time, log_);

    // 7. Late update.
    lateUpdates_.forEach([](Component* c) {
        if (c->started_) {
            c->lateUpdate();
        }
    });

    // 8. Removal of destroyed objects.
    flushDestroyed();

    // 9. Drawing: the gui pass collects its full-screen pictures (also headless, so the
    // automation sees them), then the window draws.
    guiPass_.forEach([](Component* c) { c->onGui(); });
    // Comes after the removal step, so objects destroyed in this frame are no longer there to
    // draw.
    if (drawHook) {
        drawHook();
    }

    // 10. The store commits this frame's changes.
    store_->commit();

    // 11. An asynchronous load advances.
    if (asyncLoad_.index >= 0 && asyncLoad_.framesLeft > 0) {
        // With asyncFrames_ at 3, progress reads 0.3, 0.6 and 0.9 over three frames, and the next
        // frame swaps the scene. With 0 this block is skipped, so nothing is divided by zero.
        --asyncLoad_.framesLeft;
        if (asyncLoad_.state) {
            float done = static_cast<float>(asyncFrames_ - asyncLoad_.framesLeft);
            // Like a streaming load, progress stops at 0.9 until the scene is swapped in.
            asyncLoad_.state->progress = 0.9f * done / static_cast<float>(asyncFrames_);
        }
    }
}

void Engine::quit() {
    // Saves at once, as the frame's own commit may not come again; the flag itself stops nothing
    // here.
    store_->commit();
    quitRequested_ = true;
}

// --- shortcuts of the object model -----------------------------------------------------------
// Objects know their world only as a World; the engine is the one world of a running game,
// so game code reaches the whole engine and its store from any object here.

Engine& Scene::engine() const {
    // The cast is unchecked, so this may be called only where the world really is an Engine; any
    // other World makes it undefined behaviour.
    return static_cast<Engine&>(world());
}
Engine& GameObject::engine() const {
    return static_cast<Engine&>(world());
}
Engine& Component::engine() const {
    return static_cast<Engine&>(world());
}
Store& Component::prefs() const {
    return engine().store();
}

}  // namespace fg
