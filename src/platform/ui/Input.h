#pragma once
// Player input as game code reads it: keys, touches, the pointer movement axis, and the
// desktop mapping of keys onto on-screen controls.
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
    enum class Kind { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp };
    Kind kind = Kind::KeyDown;
    std::string_view key;  // the canonical name, for keys
    int pointerId = 0;
    Vec2 position;
};

class Input {
public:
    static constexpr int kDefaultScreenWidth = 1280;
    static constexpr int kDefaultScreenHeight = 720;
    /// Axis units per pixel of pointer movement, like a mouse axis's default sensitivity.
    static constexpr float kDefaultPointerAxisScale = 0.1f;
    /// Pointer ids of key-driven presses start here; fingers use small ids from 0.
    static constexpr int kFirstVirtualPointerId = 1000;

    /// The canonical name of a key ("Escape" and "back" give "escape", "enter" gives
    /// "return"), or empty for a key the game has no name for. Known keys: letters, digits,
    /// escape, left, right, up, down, space, return, tab, backspace, delete, insert, home,
    /// end, pageup, pagedown, shift, ctrl, alt, f1 to f12.
    static std::optional<std::string> keyName(std::string_view name);

    // --- feeders -----------------------------------------------------------------------
    /// Queues a key event; false (and nothing queued) for an unknown key name.
    bool queueKeyDown(std::string_view key);
    bool queueKeyUp(std::string_view key);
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
    /// "Mouse X" and "Mouse Y" by name, as game code asks for them; 0 for other names.
    float getAxis(std::string_view name) const;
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

private:
    using EventKind = QueuedInput::Kind;
    struct Event {
        EventKind kind;
        std::string key;
        int pointerId = 0;
        Vec2 position;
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

    /// Whether applying `e` now would undo a change made earlier in this frame.
    bool defers(const Event& e);
    void apply(const Event& e);
    KeyState* key(std::string_view canonical);
    const KeyState* findKey(std::string_view name) const;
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
