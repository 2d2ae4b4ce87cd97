#pragma once
// Player input as game code reads it: keys, touches, the pointer movement axis, the game
// pad's buttons and axes, and the desktop mapping of keys onto on-screen controls.
//
// Feeders (the scenario runner, the window loop) queue events at any time; beginFrame()
// applies them at step 2 of the frame, so what was queued during one frame is seen by the
// next. A state change is never undone within one frame: a key that went down is seen up
// at the earliest one frame later, and a pointer that went down lifts one frame later. The
// events behind such a change wait in the queue, in order, for the next frame, so a tap
// queued as down+up reads as a touch that began in one frame and ended in the next.
//
// Screen positions are pixels with the origin at the bottom-left corner and y pointing up,
// the convention the game's on-screen wheel measures its bearings in; a window whose rows
// count from the top converts with fromWindow().
//
// The game pad (the one that drives, whichever the window picked) is keys and axes like the
// rest: its buttons are keys named "pad:a", "pad:b", "pad:start", "pad:up" and so on, in the
// standard layout (a is the south button, b the east one); its sticks and triggers are axes
// ("pad:leftx", "pad:lefty" from -1 to 1, -1 being left and up as pads report them;
// "pad:lefttrigger", "pad:righttrigger" from 0 to 1). A trigger pressed past a threshold also
// reads as a key of its own name, so it can hold an on-screen pedal. The pad's east button
// is the phone's back key: "pad:b" also reads as "escape".

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace fg {

class GameObject;

enum class TouchPhase { Began, Moved, Stationary, Ended };

/// One finger (or the pressed mouse) in this frame.
struct Touch {
    int fingerId = -1;
    Vec2 position;
    /// Movement since the previous frame, in pixels.
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Ended;
};

enum class PointerAction { Down, Move, Up };

/// A pointer event applied in this frame, in the order it happened; the UI dispatches them.
/// Moves are listed only while the pointer is down and only when it changed position.
struct PointerRecord {
    PointerAction action = PointerAction::Down;
    int pointerId = 0;
    Vec2 position;
};

/// A key bound to an on-screen control went down or up in this frame: the control is to be
/// pressed or released as a finger would, without a hit test.
struct VirtualPress {
    bool down = true;
    Ref<GameObject> target;
    /// Its own pointer id, apart from every finger, so a held pedal key and a finger on the
    /// wheel work at once.
    int pointerId = 0;
};

/// An event as a feeder queued it, handed to whoever writes the run down (a recording).
struct QueuedInput {
    enum class Kind { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, Axis };
    Kind kind = Kind::KeyDown;
    std::string_view key;  // the canonical name of the key or the pad axis
    int pointerId = 0;
    Vec2 position;  // where the pointer is; an axis's value in x
};

class Input {
public:
    static constexpr int kDefaultScreenWidth = 1280;
    static constexpr int kDefaultScreenHeight = 720;
    /// Axis units per pixel of pointer movement, like a mouse axis's default sensitivity.
    static constexpr float kDefaultPointerAxisScale = 0.1f;
    /// Pointer ids of key-driven presses start here; fingers use small ids from 0.
    static constexpr int kFirstVirtualPointerId = 1000;

    /// Sticks inside this fraction of their travel read as centred; beyond it the reading
    /// is rescaled, so it still runs smoothly from 0 to 1.
    static constexpr float kStickDeadZone = 0.2f;
    /// Triggers below this read as released (a resting trigger rarely reports exactly 0).
    static constexpr float kTriggerDeadZone = 0.05f;
    /// A trigger reads as a pressed key from this far down, and as released again only
    /// below kTriggerRelease, so a finger resting near the threshold does not flicker.
    static constexpr float kTriggerPress = 0.3f;
    static constexpr float kTriggerRelease = 0.2f;

    /// The canonical name of a key ("Escape" and "back" give "escape", "enter" gives
    /// "return", "pad:south" gives "pad:a"), or empty for a key the game has no name for.
    /// Known keys: letters, digits, escape, left, right, up, down, space, return, tab,
    /// backspace, delete, insert, home, end, pageup, pagedown, shift, ctrl, alt, f1 to f12,
    /// and the pad's a, b, x, y, back, guide, start, leftstick, rightstick, leftshoulder,
    /// rightshoulder, up, down, left, right, lefttrigger and righttrigger (each "pad:NAME").
    static std::optional<std::string> keyName(std::string_view name);
    /// Whether a (canonical) key name is a pad trigger, which only its axis presses.
    static bool isTriggerKey(std::string_view canonical);
    /// The canonical name of a pad axis (pad:leftx, pad:lefty, pad:rightx, pad:righty,
    /// pad:lefttrigger, pad:righttrigger), or empty.
    static std::optional<std::string> axisName(std::string_view name);

    // --- feeders -----------------------------------------------------------------------
    /// Queues a key event; false (and nothing queued) for an unknown key name or a
    /// trigger (its axis presses it).
    bool queueKeyDown(std::string_view key);
    bool queueKeyUp(std::string_view key);
    /// Queues a new reading of a pad axis, kept until the next one; values are clamped to
    /// the axis's range. False (and nothing queued) for an unknown axis or a value that is
    /// not a finite number.
    bool queueAxis(std::string_view axis, float value);
    /// Queues pointer events at screen pixels. Pointer 0 is the mouse or the first finger.
    void queuePointerDown(float x, float y, int pointerId = 0);
    void queuePointerMove(float x, float y, int pointerId = 0);
    void queuePointerUp(float x, float y, int pointerId = 0);
    /// Called with every event queued from now on, in the order queued; empty stops it.
    void setQueueObserver(std::function<void(const QueuedInput&)> observer) {
        observer_ = std::move(observer);
    }
    /// Whether events wait for a later frame.
    bool hasPendingEvents() const { return !queue_.empty(); }
    /// The lowest pointer id that is up once every queued event has been applied: a tap
    /// made with it cannot collide with a finger that is being held.
    int freePointerId() const;

    // --- the frame ---------------------------------------------------------------------
    /// Step 2 of the frame: ends last frame's key edges and lifted touches, then applies
    /// queued events up to the first one that would undo a change of this frame.
    void beginFrame();

    // --- keys --------------------------------------------------------------------------
    /// The key is down (held) in this frame.
    bool getKey(std::string_view key) const;
    /// The key went down in this frame.
    bool getKeyDown(std::string_view key) const;
    /// The key went up in this frame.
    bool getKeyUp(std::string_view key) const;
    /// Whether any key went down in this frame.
    bool anyKeyDown() const { return anyKeyDown_; }

    // --- game pad axes -----------------------------------------------------------------
    /// A pad axis as game code wants it: sticks with their dead zone taken out (round, over
    /// both axes of the stick), triggers likewise; 0 for names it does not know. "Mouse X"
    /// and "Mouse Y" are the pointer axis.
    float getAxis(std::string_view name) const;
    /// A pad axis as the pad reported it.
    float getAxisRaw(std::string_view name) const;

    // --- touches and the pointer -------------------------------------------------------
    /// Fingers down in this frame plus those lifted in it, in the order they went down.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    /// Touch `index`; a default touch (finger -1) when out of range.
    Touch getTouch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }
    /// Last known position of pointer 0 (the mouse, or the first finger).
    Vec2 pointerPosition() const { return pointers_[0].position; }
    bool pointerDown(int pointerId = 0) const;
    /// Horizontal / vertical movement of pointer 0 in this frame, pressed or hovering, in
    /// axis units (pixels x the axis scale).
    float pointerAxisX() const { return axis_.x * axisScale_; }
    float pointerAxisY() const { return axis_.y * axisScale_; }
    void setPointerAxisScale(float scale) { axisScale_ = scale; }
    /// Pointer events applied in this frame, in order.
    const std::vector<PointerRecord>& pointerEvents() const { return events_; }

    // --- screen ------------------------------------------------------------------------
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    /// Sizes below 1 pixel are taken as 1.
    void setScreenSize(int width, int height);
    /// Converts a window position whose rows count from the top into screen pixels.
    Vec2 fromWindow(float x, float y) const { return {x, static_cast<float>(screenHeight_) - y}; }

    // --- keys on on-screen controls ----------------------------------------------------
    /// Resolves the control a key presses at the moment the key goes down (so it follows
    /// scene loads); nullptr presses nothing.
    using PointerTargetResolver = std::function<GameObject*()>;
    /// While `key` is held the resolved control is pressed as by a finger: a press when
    /// the key goes down, a release when it goes up. Two keys on one control press it
    /// once and release it when the last of them goes up. Replaces an earlier binding of
    /// the key; false for an unknown key name.
    bool bindKeyToPointerTarget(std::string_view key, PointerTargetResolver resolver);
    void clearKeyBindings();
    /// Presses and releases of bound controls in this frame, in order.
    const std::vector<VirtualPress>& virtualPresses() const { return virtualPresses_; }

    /// A control that reads `key` (a key or a pad axis) itself while the resolved object is
    /// active, as the steering wheel reads the arrows: the menus' focus leaves the key to
    /// it. Replaces an earlier claim of the key; false for an unknown name.
    bool claimKey(std::string_view key, PointerTargetResolver owner);
    /// Whether an active on-screen control has the key (or axis): a binding of it whose
    /// control is active, or a claim whose owner is.
    bool keyClaimed(std::string_view key) const { return keyOwner(key) != nullptr; }
    /// The active control that has the key (or axis), or nullptr.
    GameObject* keyOwner(std::string_view key) const;

    // --- a view above the game ---------------------------------------------------------
    /// Sees every key as it goes down, before anything else; a key it takes (returns true)
    /// reaches nothing else, as a full-screen ad above the game has the keys while it shows.
    /// The release of a taken key is then no release either. An empty function removes it.
    using KeyFilter = std::function<bool(const std::string& key)>;
    void setKeyFilter(KeyFilter filter) { keyFilter_ = std::move(filter); }

private:
    using EventKind = QueuedInput::Kind;
    struct Event {
        EventKind kind;
        std::string key;  // the key, or the axis
        int pointerId = 0;
        Vec2 position;  // an axis's value in x
    };
    struct KeyState {
        std::string name;
        bool held = false;
        bool down = false;  // went down this frame
        bool up = false;    // went up this frame
    };
    struct PointerState {
        int id = 0;
        Vec2 position;
        bool known = false;  // position has been set by some event
        bool held = false;
        bool downThisFrame = false;
        bool upThisFrame = false;
    };
    struct KeyBinding {
        std::string key;
        PointerTargetResolver resolver;
        Ref<GameObject> pressed;  // the control it holds while the key is down
        bool holding = false;
    };
    struct HeldControl {
        Ref<GameObject> target;
        int holders = 0;
        int pointerId = 0;
    };
    struct Claim {
        std::string key;
        PointerTargetResolver owner;
    };
    static constexpr int kAxisCount = 6;

    /// Whether applying `e` now would undo a change made earlier in this frame.
    bool defers(const Event& e);
    void apply(const Event& e);
    KeyState* key(std::string_view canonical);
    const KeyState* findKey(std::string_view name) const;
    /// The key's state with its mirrors (the pad's b for escape): held, down, up.
    bool keyFlag(std::string_view key, bool KeyState::*flag) const;
    /// Whether the trigger key of axis `index` is to be pressed at `value`.
    bool triggerWants(int index, float value) const;
    void applyKeyDown(const std::string& name);
    void applyKeyUp(const std::string& name);
    PointerState& pointer(int id);
    const PointerState* findPointer(int id) const;
    Touch* touch(int id);
    void movePointer(PointerState& p, Vec2 to);
    void pressBinding(KeyBinding& b);
    void releaseBinding(KeyBinding& b, std::vector<VirtualPress>& out);
    void queue(Event e);

    std::deque<Event> queue_;
    std::vector<KeyState> keys_;
    std::vector<PointerState> pointers_{PointerState{}};  // pointer 0 always exists
    std::vector<Touch> touches_;
    std::vector<PointerRecord> events_;
    std::vector<KeyBinding> bindings_;
    std::vector<Claim> claims_;
    float axes_[kAxisCount] = {};
    KeyFilter keyFilter_;
    bool anyKeyDown_ = false;
    std::vector<HeldControl> held_;
    std::vector<VirtualPress> virtualPresses_;
    /// Releases caused by dropping a binding between frames, handed out at the next frame.
    std::vector<VirtualPress> pendingReleases_;
    Vec2 axis_;
    float axisScale_ = kDefaultPointerAxisScale;
    int screenWidth_ = kDefaultScreenWidth;
    int screenHeight_ = kDefaultScreenHeight;
    std::function<void(const QueuedInput&)> observer_;
};

}  // namespace fg
