#include "platform/ui/Input.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/core/GameObject.h"

namespace fg {

namespace {

constexpr std::array<std::string_view, 30> kNamedKeys = {
    "escape",    "left",   "right",  "up",   "down", "space",  "return",   "tab",
    "backspace", "delete", "insert", "home", "end",  "pageup", "pagedown", "shift",
    "ctrl",      "alt",    "f1",     "f2",   "f3",   "f4",     "f5",       "f6",
    "f7",        "f8",     "f9",     "f10",  "f11",  "f12"};

struct Alias {
    std::string_view from;
    std::string_view to;
};
// Android's back key arrives as escape, as the menus expect.
constexpr std::array<Alias, 5> kAliases = {{{"back", "escape"},
                                            {"esc", "escape"},
                                            {"enter", "return"},
                                            {"control", "ctrl"},
                                            {"del", "delete"}}};

}  // namespace

std::optional<std::string> Input::keyName(std::string_view name) {
    std::string lower;
    lower.reserve(name.size());
    for (char ch : name) {
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    }
    for (const Alias& a : kAliases) {
        if (lower == a.from) {
            return std::string(a.to);
        }
    }
    if (lower.size() == 1 && std::isalnum(static_cast<unsigned char>(lower[0]))) {
        return lower;
    }
    if (std::find(kNamedKeys.begin(), kNamedKeys.end(), lower) != kNamedKeys.end()) {
        return lower;
    }
    return std::nullopt;
}

// --- feeders -------------------------------------------------------------------------------

void Input::queue(Event e) {
    queue_.push_back(std::move(e));
    if (observer_) {
        const Event& q = queue_.back();
        observer_({q.kind, q.key, q.pointerId, q.position});
    }
}

bool Input::queueKeyDown(std::string_view key) {
    auto name = keyName(key);
    if (!name) {
        return false;
    }
    queue({EventKind::KeyDown, std::move(*name), 0, {}});
    return true;
}

bool Input::queueKeyUp(std::string_view key) {
    auto name = keyName(key);
    if (!name) {
        return false;
    }
    queue({EventKind::KeyUp, std::move(*name), 0, {}});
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
    for (KeyState& k : keys_) {
        k.down = false;
        k.up = false;
    }
    for (PointerState& p : pointers_) {
        p.downThisFrame = false;
        p.upThisFrame = false;
    }
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    events_.clear();
    virtualPresses_.clear();
    virtualPresses_.swap(pendingReleases_);
    axis_ = {};
    while (!queue_.empty() && !defers(queue_.front())) {
        Event e = std::move(queue_.front());
        queue_.pop_front();
        apply(e);
    }
}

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
        case EventKind::PointerUp: {
            const PointerState* p = findPointer(e.pointerId);
            return p && p->downThisFrame;
        }
        case EventKind::PointerMove: {
            const PointerState* p = findPointer(e.pointerId);
            return p && p->upThisFrame;
        }
    }
    return false;
}

void Input::apply(const Event& e) {
    switch (e.kind) {
        case EventKind::KeyDown: {
            KeyState* k = key(e.key);
            if (k->held) {
                return;  // a repeat of a held key is no new press
            }
            k->held = true;
            k->down = true;
            for (KeyBinding& b : bindings_) {
                if (b.key == e.key) {
                    pressBinding(b);
                }
            }
            return;
        }
        case EventKind::KeyUp: {
            KeyState* k = key(e.key);
            if (!k->held) {
                return;
            }
            k->held = false;
            k->up = true;
            for (KeyBinding& b : bindings_) {
                if (b.key == e.key) {
                    releaseBinding(b, virtualPresses_);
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
    Vec2 d = p.known ? to - p.position : Vec2{};
    p.position = to;
    p.known = true;
    if (p.id == 0) {
        axis_ = axis_ + d;
    }
    if (Touch* t = touch(p.id)) {
        t->position = to;
        t->deltaPosition = t->deltaPosition + d;
        if (t->phase == TouchPhase::Stationary && !(d == Vec2{})) {
            t->phase = TouchPhase::Moved;
        }
    }
}

Input::KeyState* Input::key(std::string_view canonical) {
    for (KeyState& k : keys_) {
        if (k.name == canonical) {
            return &k;
        }
    }
    keys_.push_back({std::string(canonical)});
    return &keys_.back();
}

const Input::KeyState* Input::findKey(std::string_view name) const {
    for (const KeyState& k : keys_) {
        if (k.name == name) {
            return &k;
        }
    }
    return nullptr;
}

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

bool Input::getKey(std::string_view key) const {
    auto name = keyName(key);
    const KeyState* k = name ? findKey(*name) : nullptr;
    return k && k->held;
}

bool Input::getKeyDown(std::string_view key) const {
    auto name = keyName(key);
    const KeyState* k = name ? findKey(*name) : nullptr;
    return k && k->down;
}

bool Input::getKeyUp(std::string_view key) const {
    auto name = keyName(key);
    const KeyState* k = name ? findKey(*name) : nullptr;
    return k && k->up;
}

Touch Input::getTouch(int index) const {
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
    if (name == "Mouse X") {
        return pointerAxisX();
    }
    if (name == "Mouse Y") {
        return pointerAxisY();
    }
    return 0;
}

void Input::setScreenSize(int width, int height) {
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

// --- keys on on-screen controls ------------------------------------------------------------

bool Input::bindKeyToPointerTarget(std::string_view key, PointerTargetResolver resolver) {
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
    for (KeyBinding& b : bindings_) {
        releaseBinding(b, pendingReleases_);
    }
    bindings_.clear();
}

void Input::pressBinding(KeyBinding& b) {
    GameObject* target = b.resolver ? b.resolver() : nullptr;
    if (!target) {
        return;
    }
    b.pressed = target;
    b.holding = true;
    for (HeldControl& h : held_) {
        if (h.target == b.pressed) {
            ++h.holders;
            return;
        }
    }
    int id = kFirstVirtualPointerId;
    while (std::any_of(held_.begin(), held_.end(),
                       [id](const HeldControl& h) { return h.pointerId == id; })) {
        ++id;
    }
    held_.push_back({b.pressed, 1, id});
    virtualPresses_.push_back({true, b.pressed, id});
}

void Input::releaseBinding(KeyBinding& b, std::vector<VirtualPress>& out) {
    if (!b.holding) {
        return;
    }
    b.holding = false;
    for (size_t i = 0; i < held_.size(); ++i) {
        if (held_[i].target == b.pressed) {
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
