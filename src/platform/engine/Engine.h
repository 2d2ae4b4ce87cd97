#pragma once
// The engine: the scenes, the clock, the scheduler and the services, and the frame.
//
// One frame, in order:
//  1. a scene load requested earlier takes effect (old objects get on-disable and
//     destroy, the new scene is built, awake and on-enable run in hierarchy order);
//  2. input for the frame is collected and routed to the user interface;
//  3. start runs for enabled components that have not started;
//  4. fixed steps of 0.02 s of game time: fixed update, one physics step, contacts;
//  5. update, in creation order;
//     (each pass, fixed, update, late and gui, calls only the components whose class
//     overrides its callback, enabled on active objects: see CallbackList)
//  6. timed calls that are due, then routines whose wait is over;
//  7. late update;
//  8. objects destroyed during the frame are removed;
//  9. drawing (when there is a window);
// 10. the store commits what changed;
// 11. an asynchronous load advances.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/engine/Application.h"
#include "platform/engine/CallbackList.h"
#include "platform/store/Settings.h"

namespace fg {

class AudioSystem;
class Component;
class Input;
class UiSystem;
class GameObject;
class Store;

using SceneBuilder = std::function<void(Scene&)>;

/// Progress of an asynchronous scene load, as loading screens read it.
struct AsyncLoad {
    float progress = 0;  // 0 .. 1
    bool isDone = false;
};

class Engine final : public World {
public:
    Engine();
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- build order -------------------------------------------------------------------
    /// Appends a scene to the build order; its index is the number of scenes before it.
    void addScene(std::string name, SceneBuilder builder);
    int sceneCount() const { return static_cast<int>(builds_.size()); }
    /// Build index of a scene name, or -1.
    int sceneIndex(std::string_view name) const;
    std::string sceneName(int index) const;

    // --- loading -----------------------------------------------------------------------
    /// Loads a scene synchronously: it replaces the active scene at the start of the next
    /// frame. Unknown names and indices are logged and ignored.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    /// Loads a scene asynchronously: it becomes ready over a few frames and replaces the
    /// active scene at the start of a later frame.
    std::shared_ptr<const AsyncLoad> loadSceneAsync(std::string_view name);
    std::shared_ptr<const AsyncLoad> loadSceneAsync(int buildIndex);
    /// Frames an asynchronous load takes before it is ready (default 3).
    void setAsyncLoadFrames(int frames) { asyncFrames_ = frames < 1 ? 1 : frames; }

    Scene& activeScene() { return *active_; }
    const Scene& activeScene() const { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    /// Moves the root of `object` into the set that survives scene loads.
    void dontDestroyOnLoad(GameObject* object);

    // --- objects -----------------------------------------------------------------------
    /// Marks an object and its descendants destroyed: they stop receiving callbacks at
    /// once and are removed at the end of the frame.
    void destroy(GameObject* object);
    void destroy(Component* component);
    /// Destroys an object after `seconds` of game time.
    void destroy(GameObject* object, float seconds);

    /// An active object by name or path; the active scene first, then persistent objects.
    GameObject* find(std::string_view nameOrPath, bool includeInactive = false) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // Components by type (findObjectOfType, findObjectsOfType, allComponents) come from
    // the world.

    // --- the frame ---------------------------------------------------------------------
    /// Runs one frame of `realDt` seconds of real time.
    void runFrame(float realDt);
    /// Commits the store and marks the engine as quitting.
    void quit();
    bool quitRequested() const { return quitRequested_; }
    /// Adds a pump run at step 2 after input: outside services (ads, push) deliver their
    /// events there, at a frame boundary and never inside the call that caused them.
    void addServicePump(std::function<void()> pump) { pumps_.push_back(std::move(pump)); }
    /// Called at step 9 of each frame (drawing), when set.
    std::function<void()> drawHook;

    // --- services (the clock, scheduler, log and random source come from the world) -----
    void setTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }
    Store& store() { return *store_; }
    /// The audio listener, the clips, what plays and what has started; kept across loads.
    AudioSystem& audio() { return *audio_; }
    /// Keys, touches and the pointer, fed by the window or the automation.
    Input& input() { return *input_; }
    /// The user interface: layout, hit testing and pointer routing.
    UiSystem& ui() { return *ui_; }
    Settings& settings() { return settings_; }
    Application& application() { return application_; }

    /// How many components each pass calls: update, late update, fixed update, gui.
    size_t liveInPass(FrameCallback pass) const;

    // --- used by the object model ------------------------------------------------------
    void registerComponent(Component* c) override;
    void componentEnabledChanged(Component* c) override;
    void activateTree(GameObject* root, bool active) override;

private:
    struct Build {
        std::string name;
        SceneBuilder builder;
    };
    struct PendingLoad {
        int index = -1;
        bool async = false;
        int framesLeft = 0;
        std::shared_ptr<AsyncLoad> state;
    };
    void requestLoad(int index, bool async, std::shared_ptr<AsyncLoad> state);
    void swapScene(int index);
    void runStarts();
    void flushDestroyed();
    void destroyNow(GameObject* o);
    void collectSubtree(GameObject* o, std::vector<GameObject*>& out) const;
    void initialActivate(GameObject* o);
    void callEnable(Component* c);
    void callDisable(Component* c);
    /// Puts `c` into or out of the callback lists of its class, as it is now live or not.
    void syncLists(Component* c);
    /// Drops the lists' entries of components that are no longer live, and the UI's entries
    /// of destroyed ones, before any is freed.
    void compactLists();

    Settings settings_;
    Application application_{log_, settings_};
    std::unique_ptr<Store> store_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<UiSystem> ui_;
    // Who gets each frame callback, kept as components come and go (see CallbackList).
    CallbackList updates_{kUpdate};
    CallbackList lateUpdates_{kLateUpdate};
    CallbackList fixedUpdates_{kFixedUpdate};
    CallbackList guiPass_{kGui, true};
    std::vector<Build> builds_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<ObjectId> startQueue_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    PendingLoad syncLoad_;
    PendingLoad asyncLoad_;
    int asyncFrames_ = 3;
    uint64_t nextOrder_ = 1;
    bool quitRequested_ = false;
    bool building_ = false;
    double fixedAccumulator_ = 0;
    std::vector<std::function<void()>> pumps_;
};

}  // namespace fg
