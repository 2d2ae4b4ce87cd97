/*
 * Turns raw key, pointer and pad events into a state that stays fixed between two calls of
 * beginFrame. The queue functions check and normalise an event and append it to one queue;
 * beginFrame clears the last frame's flags and applies events in order, stopping at the first that
 * would hide a change already made this frame. The readers then answer from the key, pointer,
 * touch and axis tables. Keys may also be bound to on-screen controls: their presses and releases
 * go through the same key handling and come out as virtual presses with pointer ids of their own.
 */
#include "platform/ui/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "platform/core/GameObject.h"

namespace fg {

namespace {

// Canonical spellings, all lower case because keyName lowers its input before looking here. Single
// letters and digits are not listed; keyName accepts those by a separate test.
constexpr std::array<std::string_view, 30> kNamedKeys = {
    "escape",    "left",   "right",  "up",   "down", "space",  "return",   "tab",
    "backspace", "delete", "insert", "home", "end",  "pageup", "pagedown", "shift",
    "ctrl",      "alt",    "f1",     "f2",   "f3",   "f4",     "f5",       "f6",
    "f7",        "f8",     "f9",     "f10",  "f11",  "f12"};

// One pair of names. In kAliases a spelling is replaced by its canonical name; in kMirrors both
// keys exist, and holding the first also reads as the second.
struct Alias {
    std::string_view from;
    std::string_view to;
};
// Android's back key arrives as escape, as the menus expect. The pad's face buttons go by
// their place as well as their letters.
constexpr std::array<Alias, 9> kAliases = {{{"back", "escape"},
                                            {"esc", "escape"},
                                            {"enter", "return"},
                                            {"control", "ctrl"},
                                            {"del", "delete"},
                                            {"pad:south", "pad:a"},
                                            {"pad:east", "pad:b"},
                                            {"pad:west", "pad:x"},
                                            {"pad:north", "pad:y"}}};

// The two triggers are listed so they can be read and bound like keys, although queueKeyDown and
// queueKeyUp refuse them.
constexpr std::array<std::string_view, 17> kPadKeys = {"pad:a",
                                                       "pad:b",
                                                       "pad:x",
                                                       "pad:y",
                                                       "pad:back",
                                                       "pad:guide",
                                                       "pad:start",
                                                       "pad:leftstick",
                                                       "pad:rightstick",
                                                       "pad:leftshoulder",
                                                       "pad:rightshoulder",
                                                       "pad:up",
                                                       "pad:down",
                                                       "pad:left",
                                                       "pad:right",
                                                       "pad:lefttrigger",
                                                       "pad:righttrigger"};

// Indices into the axis readings; the triggers double as keys of the same name.
constexpr std::array<std::string_view, 6> kAxes = {
    "pad:leftx", "pad:lefty", "pad:rightx", "pad:righty", "pad:lefttrigger", "pad:righttrigger"};
// Entries of kAxes from this index on are triggers. Those before it must stay in x, y pairs
// starting at an even index, because getAxis finds the other half of a stick by that.
constexpr int kFirstTrigger = 4;

// Keys that also read as another: the pad's east button is the phone's back key.
constexpr std::array<Alias, 1> kMirrors = {{{"pad:b", "escape"}}};

// The cast to unsigned char matters: tolower is undefined for negative values, which a plain char
// can hold for bytes above 127.
std::string lowered(std::string_view name) {
    std::string lower;
    lower.reserve(name.size());
    for (char ch : name) {
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    }
    return lower;
}

// Compares exactly, so the name must already be lower case. The -1 for a name that is no axis also
// lies below kFirstTrigger, which lets isTriggerKey do with one comparison.
int axisIndex(std::string_view canonical) {
    for (size_t i = 0; i < kAxes.size(); ++i) {
        if (kAxes[i] == canonical) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

// Aliases are tried first, so "Enter" becomes "return" and "PAD:South" becomes "pad:a". Stored
// state, bindings and claims all use the result, so a name has to pass through here before it is
// compared with them.
std::optional<std::string> Input::keyName(std::string_view name) {
    std::string lower = lowered(name);
    for (const Alias& a : kAliases) {
        if (lower == a.from) {
            return std::string(a.to);
        }
    }
    if (lower.size() == 1 && std::isalnum(static_cast<unsigned char>(lower[0]))) {
        return lower;
    }
    if (std::find(kNamedKeys.begin(), kNamedKeys.end(), lower) != kNamedKeys.end() ||
        std::find(kPadKeys.begin(), kPadKeys.end(), lower) != kPadKeys.end()) {
        return lower;
    }
    return std::nullopt;
}

bool Input::isTriggerKey(std::string_view canonical) {
    return axisIndex(canonical) >= kFirstTrigger;
}

// Resolves case only, no aliases. Trigger names pass both here and in keyName; stick names pass
// only here.
std::optional<std::string> Input::axisName(std::string_view name) {
    std::string lower = lowered(name);
    if (axisIndex(lower) < 0) {
        return std::nullopt;
    }
    return lower;
}

// --- feeders -------------------------------------------------------------------------------

void Input::queue(Event e) {
    // The observer hears of an event when it is queued, which may be several frames before
    // beginFrame applies it. It gets the normalised key name, as the event has already been
    // checked.
    queue_.push_back(std::move(e));
    if (observer_) {
        const Event& q = queue_.back();
        observer_({q.kind, q.key, q.pointerId, q.position});
    }
}

bool Input::queueKeyDown(std::string_view key) {
    auto name = keyName(key);
    // A trigger's key follows its axis value, so a direct key event for it is refused; queueAxis
    // is the way to press it.
    if (!name || isTriggerKey(*name)) {
        return false;
    }
    queue({EventKind::KeyDown, std::move(*name), 0, {}});
    return true;
}

bool Input::queueKeyUp(std::string_view key) {
    auto name = keyName(key);
    if (!name || isTriggerKey(*name)) {
        return false;
    }
    queue({EventKind::KeyUp, std::move(*name), 0, {}});
    return true;
}

bool Input::queueAxis(std::string_view axis, float value) {
    auto name = axisName(axis);
    // NaN and infinities are refused before the clamp, so axes_ holds finite readings only.
    if (!name || !std::isfinite(value)) {
        return false;
    }
    const bool trigger = isTriggerKey(*name);
    // Triggers run from 0 to 1 and sticks from -1 to 1, so a trigger value of -0.3 becomes 0. The
    // value travels in the x of the event's position.
    value = clampf(value, trigger ? 0.0f : -1.0f, 1.0f);
    queue({EventKind::Axis, std::move(*name), 0, {value, 0}});
    return true;
}

void Input::queuePointerDown(float x, float y, int pointerId) {
    queue({EventKind::PointerDown, {}, pointerId, {x, y}});
}

void Input::queuePointerMove(float x, float y, int pointerId) {
    queue({EventKind::PointerMove, {}, pointerId, {x, y}});
}

void Input::queuePointerUp(float x, float y, int pointerId) {
    queue({EventKind::PointerUp, {}, pointerId, {x, y}});
}

// Finds the lowest id that will be up once the queue has been applied, by starting from the
// current state and replaying the waiting downs and ups. If pointer 0 is held but its up is
// queued, 0 is free; if a down for 0 is queued, the answer moves on to 1. The loop ends because
// only finitely many ids can be held.
int Input::freePointerId() const {
    for (int id = 0;; ++id) {
        const PointerState* p = findPointer(id);
        bool held = p && p->held;
        for (const Event& e : queue_) {
            if (e.pointerId != id) {
                continue;
            }
            if (e.kind == EventKind::PointerDown) {
                held = true;
            } else if (e.kind == EventKind::PointerUp) {
                held = false;
            }
        }
        if (!held) {
            return id;
        }
    }
}

// --- the frame -----------------------------------------------------------------------------

void Input::beginFrame() {
    // The flags of the last frame must be cleared before the queue is read, since defers decides
    // by them.
    for (KeyState& k : keys_) {
        k.down = false;
        k.up = false;
    }
    for (PointerState& p : pointers_) {
        p.downThisFrame = false;
        p.upThisFrame = false;
    }
    // An ended touch stays readable for the frame in which it ended and is dropped at the start of
    // the next.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    events_.clear();
    anyKeyDown_ = false;
    virtualPresses_.clear();
    // Releases caused by rebinding or clearing between frames open the new list, ahead of this
    // frame's presses. That order matters because their pointer ids are already free and a new
    // press may reuse one. The swap also leaves pendingReleases_ empty.
    virtualPresses_.swap(pendingReleases_);
    // Only the pointer's movement starts again from zero; the stick and trigger readings in axes_
    // last until a new value arrives.
    axis_ = {};
    // The first deferred event holds back everything behind it, whatever key or pointer it
    // concerns, so order is kept. A down, up and down of one key queued together take three
    // frames: down, then up, then down again, and a quick tap is never lost between two frames.
    while (!queue_.empty() && !defers(queue_.front())) {
        Event e = std::move(queue_.front());
        queue_.pop_front();
        apply(e);
    }
}

// Tells whether an event must wait for the next frame because its key or pointer has already
// changed in this one. A key or pointer with no entry yet has not changed, so its event goes
// ahead.
bool Input::defers(const Event& e) {
    switch (e.kind) {
        case EventKind::KeyDown:
        case EventKind::KeyUp: {
            const KeyState* k = findKey(e.key);
            return k && (k->down || k->up);
        }
        case EventKind::PointerDown: {
            const PointerState* p = findPointer(e.pointerId);
            return p && (p->downThisFrame || p->upThisFrame);
        }
        // An up waits only for a down of the same frame.
        case EventKind::PointerUp: {
            const PointerState* p = findPointer(e.pointerId);
            return p && p->downThisFrame;
        }
        // Moves after a down join the same frame, but a move after an up waits, so the position at
        // which the pointer was lifted stands for that frame.
        case EventKind::PointerMove: {
            const PointerState* p = findPointer(e.pointerId);
            return p && p->upThisFrame;
        }
        case EventKind::Axis: {
            // Only a trigger's key can change, and it must not change twice in a frame.
            const int i = axisIndex(e.key);
            if (i < kFirstTrigger) {
                return false;
            }
            const KeyState* k = findKey(e.key);
            const bool held = k && k->held;
            // Readings that leave the trigger's key as it is pass at once, so a stream of small
            // changes does not hold up the queue.
            return k && (k->down || k->up) && triggerWants(i, e.position.x) != held;
        }
    }
    return false;
}

// Two thresholds give the trigger some play: a released one needs kTriggerPress to go down, and a
// held one stays down until it falls below kTriggerRelease. The index must be a valid one into
// kAxes.
bool Input::triggerWants(int index, float value) const {
    const KeyState* k = findKey(kAxes[static_cast<size_t>(index)]);
    return k && k->held ? value >= kTriggerRelease : value >= kTriggerPress;
}

// The filter is asked before any state changes. A press it takes leaves the key unheld, so readers
// and bindings see nothing, and the matching up is ignored by applyKeyUp too.
void Input::applyKeyDown(const std::string& name) {
    KeyState* k = key(name);
    if (k->held) {
        return;  // a repeat of a held key is no new press
    }
    if (keyFilter_ && keyFilter_(name)) {
        return;  // a view above the game has it
    }
    k = key(name);  // the filter may have looked keys up
    k->held = true;
    k->down = true;
    anyKeyDown_ = true;
    for (KeyBinding& b : bindings_) {
        if (b.key == name) {
            pressBinding(b);
        }
    }
}

// An up without a recorded press does nothing. Otherwise each binding of the key lets go in this
// frame's virtual presses, unlike a rebinding, whose releases wait for the next frame.
void Input::applyKeyUp(const std::string& name) {
    KeyState* k = key(name);
    if (!k->held) {
        return;
    }
    k->held = false;
    k->up = true;
    for (KeyBinding& b : bindings_) {
        if (b.key == name) {
            releaseBinding(b, virtualPresses_);
        }
    }
}

void Input::apply(const Event& e) {
    switch (e.kind) {
        case EventKind::KeyDown:
            applyKeyDown(e.key);
            return;
        case EventKind::KeyUp:
            applyKeyUp(e.key);
            return;
        case EventKind::Axis: {
            const int i = axisIndex(e.key);
            if (i < 0) {
                return;
            }
            const bool wants = i >= kFirstTrigger && triggerWants(i, e.position.x);
            // The reading is kept even when the filter takes the trigger's key press, so getAxis
            // still reports it.
            axes_[i] = e.position.x;
            if (i >= kFirstTrigger) {
                const KeyState* k = findKey(e.key);
                const bool held = k && k->held;
                // The key changes only when the wanted state differs from the held one. As a
                // filtered press leaves the key unheld, each further reading past the press
                // threshold offers it to the filter again.
                if (wants && !held) {
                    applyKeyDown(e.key);
                } else if (!wants && held) {
                    applyKeyUp(e.key);
                }
            }
            return;
        }
        case EventKind::PointerDown: {
            PointerState& p = pointer(e.pointerId);
            if (p.held) {
                // A second down without an up (a lost release): the finger just moved.
                Vec2 before = p.position;
                movePointer(p, e.position);
                if (!(p.position == before)) {
                    events_.push_back({PointerAction::Move, p.id, p.position});
                }
                return;
            }
            // The move comes before the new touch is added, so the touch begins with a zero delta
            // however far the pointer was from its last position.
            movePointer(p, e.position);
            p.held = true;
            p.downThisFrame = true;
            touches_.push_back({p.id, p.position, {}, TouchPhase::Began});
            events_.push_back({PointerAction::Down, p.id, p.position});
            return;
        }
        case EventKind::PointerMove: {
            PointerState& p = pointer(e.pointerId);
            Vec2 before = p.position;
            bool wasKnown = p.known;
            movePointer(p, e.position);
            // A pointer that is not held, such as a hovering mouse, updates its position and the
            // movement axis but raises no Move event.
            if (p.held && wasKnown && !(p.position == before)) {
                events_.push_back({PointerAction::Move, p.id, p.position});
            }
            return;
        }
        case EventKind::PointerUp: {
            PointerState& p = pointer(e.pointerId);
            if (!p.held) {
                return;
            }
            // The last move must reach the touch before it is marked Ended, because touch() skips
            // ended ones. An up at a new position therefore adds to the final delta but yields
            // only an Up event, no Move.
            movePointer(p, e.position);
            if (Touch* t = touch(p.id)) {
                t->phase = TouchPhase::Ended;
            }
            p.held = false;
            p.upThisFrame = true;
            events_.push_back({PointerAction::Up, p.id, p.position});
            return;
        }
    }
}

void Input::movePointer(PointerState& p, Vec2 to) {
    // A pointer seen for the first time has no earlier position, so its first move counts as zero
    // instead of a jump from the origin.
    Vec2 d = p.known ? to - p.position : Vec2{};
    p.position = to;
    p.known = true;
    if (p.id == 0) {
        axis_ = axis_ + d;
    }
    if (Touch* t = touch(p.id)) {
        t->position = to;
        // Deltas add up over the frame: moves from 10 to 14 and on to 17 give 7.
        t->deltaPosition = t->deltaPosition + d;
        // A touch that began this frame stays Began however it moves. One that moves away and back
        // stays Moved, though its delta is zero again.
        if (t->phase == TouchPhase::Stationary && !(d == Vec2{})) {
            t->phase = TouchPhase::Moved;
        }
    }
}

// Adds the key on first use, so the result is never null. Adding may move the other entries, so do
// not keep the pointer across code that might call this again.
Input::KeyState* Input::key(std::string_view canonical) {
    for (KeyState& k : keys_) {
        if (k.name == canonical) {
            return &k;
        }
    }
    keys_.push_back({std::string(canonical)});
    return &keys_.back();
}

// Unlike key(), adds nothing; null means the key has no entry yet, which callers treat as up.
const Input::KeyState* Input::findKey(std::string_view name) const {
    for (const KeyState& k : keys_) {
        if (k.name == name) {
            return &k;
        }
    }
    return nullptr;
}

// Adds an unknown id with its position still unset, so the first movePointer call for it gives no
// delta.
Input::PointerState& Input::pointer(int id) {
    for (PointerState& p : pointers_) {
        if (p.id == id) {
            return p;
        }
    }
    PointerState p;
    p.id = id;
    pointers_.push_back(p);
    return pointers_.back();
}

const Input::PointerState* Input::findPointer(int id) const {
    for (const PointerState& p : pointers_) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

Touch* Input::touch(int id) {
    for (Touch& t : touches_) {
        if (t.fingerId == id && t.phase != TouchPhase::Ended) {
            return &t;
        }
    }
    return nullptr;
}

// --- readers -------------------------------------------------------------------------------

bool Input::keyFlag(std::string_view key, bool KeyState::*flag) const {
    // Reads one flag of a key, chosen by member pointer, and then the keys that mirror it. Asking
    // for "back" looks up "escape" and then "pad:b"; asking for "pad:b" does not look at "escape".
    // Bindings compare the pressed key's own name and do not follow mirrors.
    auto name = keyName(key);
    if (!name) {
        return false;
    }
    if (const KeyState* k = findKey(*name); k && k->*flag) {
        return true;
    }
    for (const Alias& m : kMirrors) {
        if (m.to == *name) {
            if (const KeyState* k = findKey(m.from); k && k->*flag) {
                return true;
            }
        }
    }
    return false;
}

bool Input::getKey(std::string_view key) const {
    return keyFlag(key, &KeyState::held);
}

bool Input::getKeyDown(std::string_view key) const {
    return keyFlag(key, &KeyState::down);
}

bool Input::getKeyUp(std::string_view key) const {
    return keyFlag(key, &KeyState::up);
}

Touch Input::getTouch(int index) const {
    // An index out of range gives a default Touch, so callers that must tell it from a real one
    // should check touchCount first.
    if (index < 0 || index >= touchCount()) {
        return {};
    }
    return touches_[static_cast<size_t>(index)];
}

bool Input::pointerDown(int pointerId) const {
    const PointerState* p = findPointer(pointerId);
    return p && p->held;
}

float Input::getAxis(std::string_view name) const {
    // These two names are matched exactly, capitals included, before the pad axes are tried.
    if (name == "Mouse X") {
        return pointerAxisX();
    }
    if (name == "Mouse Y") {
        return pointerAxisY();
    }
    auto canonical = axisName(name);
    const int i = canonical ? axisIndex(*canonical) : -1;
    if (i < 0) {
        return 0;
    }
    if (i >= kFirstTrigger) {
        const float v = axes_[i];
        // Rescales what lies beyond the dead zone so the value rises from 0 without a jump and
        // still reaches 1. With a dead zone of 0.2, for instance, a reading of 0.6 gives 0.5.
        return v <= kTriggerDeadZone ? 0.0f : (v - kTriggerDeadZone) / (1 - kTriggerDeadZone);
    }
    // A round dead zone over the stick's two axes, so a stick pushed straight up does not
    // steer with the little sideways play every stick has.
    const int first = i - i % 2;
    // The stick's x has the even index: "pad:righty" is 3, so first is 2 and both its axes are
    // read, whichever was asked for.
    const float x = axes_[first];
    const float y = axes_[first + 1];
    const float length = std::sqrt(x * x + y * y);
    // A centred stick has length 0 and leaves here, before the division by length below.
    if (length <= kStickDeadZone) {
        return 0;
    }
    // The corners of a square range are longer than 1: a reading of (1, 1) has length 1.41.
    // Capping the scale at 1 makes each axis about 0.71 there, so a diagonal is no stronger than a
    // straight push.
    const float scaled = std::min(1.0f, (length - kStickDeadZone) / (1 - kStickDeadZone));
    return axes_[i] / length * scaled;
}

// Gives the last clamped reading with no dead zone. The mouse axes are not known here and read 0,
// like any other unknown name.
float Input::getAxisRaw(std::string_view name) const {
    auto canonical = axisName(name);
    const int i = canonical ? axisIndex(*canonical) : -1;
    return i < 0 ? 0.0f : axes_[i];
}

void Input::setScreenSize(int width, int height) {
    // Sizes below 1 become 1, so dividing by the screen size stays defined.
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

// --- keys on on-screen controls ------------------------------------------------------------

bool Input::bindKeyToPointerTarget(std::string_view key, PointerTargetResolver resolver) {
    // Each key has at most one binding, and a second call replaces its resolver. A control held
    // through the old one is let go first; its release goes to pendingReleases_ because beginFrame
    // clears virtualPresses_. The new target is pressed only at the key's next down, even if the
    // key is held now.
    auto name = keyName(key);
    if (!name) {
        return false;
    }
    for (KeyBinding& b : bindings_) {
        if (b.key == *name) {
            releaseBinding(b, pendingReleases_);
            b.resolver = std::move(resolver);
            return true;
        }
    }
    bindings_.push_back({std::move(*name), std::move(resolver), {}, false});
    return true;
}

void Input::clearKeyBindings() {
    // Held controls must be released before the bindings go, since each binding remembers which
    // control it pressed.
    for (KeyBinding& b : bindings_) {
        releaseBinding(b, pendingReleases_);
    }
    bindings_.clear();
}

bool Input::claimKey(std::string_view key, PointerTargetResolver owner) {
    // A claim names an owner for a key without pressing anything. Stick axes can be claimed as
    // well, which bindings do not allow; claiming the same name again replaces the owner.
    auto name = keyName(key);
    if (!name) {
        name = axisName(key);
    }
    if (!name) {
        return false;
    }
    for (Claim& c : claims_) {
        if (c.key == *name) {
            c.owner = std::move(owner);
            return true;
        }
    }
    claims_.push_back({std::move(*name), std::move(owner)});
    return true;
}

GameObject* Input::keyOwner(std::string_view key) const {
    auto name = keyName(key);
    if (!name) {
        name = axisName(key);
    }
    if (!name) {
        return nullptr;
    }
    // Resolvers run at each query, so the answer follows the objects as they come and go. An
    // inactive object does not count as owner.
    auto activeOwner = [](const PointerTargetResolver& r) -> GameObject* {
        GameObject* o = r ? r() : nullptr;
        return o && o->activeInHierarchy() ? o : nullptr;
    };
    // Bindings come before claims, but a binding whose target is missing or inactive lets a claim
    // on the same key answer.
    for (const KeyBinding& b : bindings_) {
        if (GameObject* o = b.key == *name ? activeOwner(b.resolver) : nullptr) {
            return o;
        }
    }
    for (const Claim& c : claims_) {
        if (GameObject* o = c.key == *name ? activeOwner(c.owner) : nullptr) {
            return o;
        }
    }
    return nullptr;
}

// The target is resolved at the press and remembered, so the release goes to the same control even
// if the resolver would now give another. Without a target the binding holds nothing and its
// release does nothing.
void Input::pressBinding(KeyBinding& b) {
    GameObject* target = b.resolver ? b.resolver() : nullptr;
    if (!target) {
        return;
    }
    b.pressed = target;
    b.holding = true;
    // Two keys on one control make one press. If space and pad:a share a button, the first down
    // sends the press, the second raises holders to 2, and only the last up sends the release.
    for (HeldControl& h : held_) {
        if (h.target == b.pressed) {
            ++h.holders;
            return;
        }
    }
    // Takes the lowest virtual id that no held control uses, so controls held together have
    // different ids.
    int id = kFirstVirtualPointerId;
    while (std::any_of(held_.begin(), held_.end(),
                       [id](const HeldControl& h) { return h.pointerId == id; })) {
        ++id;
    }
    held_.push_back({b.pressed, 1, id});
    virtualPresses_.push_back({true, b.pressed, id});
}

// The caller picks the list: virtualPresses_ while the frame's events are applied,
// pendingReleases_ when bindings change outside that. Calling it for a binding that holds nothing
// is harmless.
void Input::releaseBinding(KeyBinding& b, std::vector<VirtualPress>& out) {
    if (!b.holding) {
        return;
    }
    b.holding = false;
    for (size_t i = 0; i < held_.size(); ++i) {
        if (held_[i].target == b.pressed) {
            // Only the last holder sends the release, with the id its press had. The entry is then
            // erased, which frees the id; the loop breaks right after, so the shifted indices do
            // no harm.
            if (--held_[i].holders == 0) {
                out.push_back({false, held_[i].target, held_[i].pointerId});
                held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(i));
            }
            break;
        }
    }
    b.pressed.reset();
}

}  // namespace fg
