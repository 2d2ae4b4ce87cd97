/*
 * Lays out canvas trees into screen rectangles, finds the control under a point, and runs the
 * handlers of buttons, sliders and event triggers. A frame starts from the pointer events and key
 * presses that Input has already applied. A pointer going down picks a target and stores a press
 * under its id, and later moves and the release follow that stored target, wherever the pointer
 * has gone. Queries share one cached layout while a LayoutHold lives, and a GameCall drops the
 * cache around handlers, which may move, hide or destroy objects. Handlers are either bindings,
 * called by operation name through class info, or plain functions tied to an optional owner.
 */
#include "platform/ui/Ui.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <variant>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/FocusStart.h"
#include "platform/ui/Input.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/UiFocus.h"

namespace fg {

namespace {

std::string pathOf(const GameObject& o) {
    std::string path = o.name();
    for (const GameObject* p = o.parent(); p; p = p->parent()) {
        path = p->name() + "/" + path;
    }
    return path;
}

std::string quoted(const GameObject& o) {
    return "'" + pathOf(o) + "'";
}

// The owned flag tells a listener that never had an owner, which stays live, from one whose owner
// has since gone, which must not run; the empty reference alone looks the same in both cases.
template <class L>
bool listenerLive(const L& l) {
    return l.fn && (!l.owned || l.owner.get());
}

}  // namespace

// --- Sprite and bindings -------------------------------------------------------------------

Sprite Sprite::fromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba) {
    Sprite s;
    s.name = std::move(name);
    // The buffer must hold exactly four bytes a pixel, so 2 x 3 needs 24. With any other size, or
    // a side of zero or less, the sprite keeps its name but has no pixels. The casts widen the
    // sides before multiplying, so the product is not computed in int.
    if (width > 0 && height > 0 &&
        rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        auto px = std::make_shared<Pixels>();
        px->width = width;
        px->height = height;
        px->rgba = std::move(rgba);
        s.pixels = std::move(px);
    }
    return s;
}

// An argument stored in the binding wins over dynamicArg, the value the control offers. False
// means the target is gone, no operation fits or the operation refused the argument; each case is
// logged under source.
bool callBinding(const UiBinding& binding, Log& log, std::string_view source,
                 const Value* dynamicArg) {
    Component* target = binding.target.get();
    if (!target) {
        log.error(std::string(source) + ": the target of '" + binding.op + "' is gone");
        return false;
    }
    const bool ownArg = !std::holds_alternative<std::monostate>(binding.arg);
    const Value* arg = ownArg ? &binding.arg : dynamicArg;
    const ClassInfo& info = target->classInfo();
    const OpInfo* op = info.op(binding.op, arg ? 1 : 0);
    // Looks again for an operation without arguments, but only when the value came from the
    // control. A stored argument was asked for explicitly, so failing to place it stays an error.
    if (!op && arg && !ownArg) {
        arg = nullptr;  // a value-changed binding may ignore the value
        op = info.op(binding.op, 0);
    }
    if (!op) {
        log.error(std::string(source) + ": " + info.name() + " has no operation '" + binding.op +
                  "' taking " + (arg ? "one argument" : "no argument"));
        return false;
    }
    bool ok = arg ? op->call(*target, std::span<const Value>(arg, 1)) : op->call(*target, {});
    if (!ok) {
        log.error(std::string(source) + ": " + info.name() + "." + binding.op +
                  " does not take the argument " + (arg ? toString(*arg) : std::string("()")));
    }
    return ok;
}

// --- components ----------------------------------------------------------------------------

FG_REFLECT(Canvas, b) {
    b.field("sortOrder", &Canvas::sortOrder);
    b.field("referenceWidth", &Canvas::referenceWidth);
    b.field("referenceHeight", &Canvas::referenceHeight);
    b.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    b.field("scaleWithScreenSize", &Canvas::scaleWithScreenSize);
}

float Canvas::scaleFactor(int screenWidth, int screenHeight) const {
    if (!scaleWithScreenSize) {
        return 1;
    }
    return canvasScaleFactor(static_cast<float>(screenWidth), static_cast<float>(screenHeight),
                             referenceWidth, referenceHeight, matchWidthOrHeight);
}

FG_REFLECT(RectTransform, b) {}

void RectTransform::stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {};
    // The inset is taken off once for either side, so stretch(10) gives a sizeDelta of -20 on both
    // axes.
    sizeDelta = {-2 * inset, -2 * inset};
}

void RectTransform::anchorAt(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchor;
    anchorMax = anchor;
    // Sharing one point between anchor and pivot makes position the offset from a point of the
    // parent to the same point of this element, such as corner to corner.
    pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

FG_REFLECT(Text, b) {
    b.field("text", &Text::text);
    b.field("fontSize", &Text::fontSize);
    b.field("raycastTarget", &Text::raycastTarget);
}

FG_REFLECT(Image, b) {
    b.field("fillAmount", &Image::fillAmount);
    b.field("fillClockwise", &Image::fillClockwise);
    b.field("raycastTarget", &Image::raycastTarget);
}

FG_REFLECT(Button, b) {
    b.field("interactable", &Button::interactable);
}

void Button::addBinding(Component* target, std::string op, Value arg) {
    onClick.push_back({target, std::move(op), std::move(arg)});
}

void Button::addListener(std::function<void()> fn, Component* owner) {
    listeners_.push_back({std::move(fn), owner, owner != nullptr});
}

// Runs the bindings first, then the listeners. Interactability is not checked here; pointerUp does
// that before calling.
void Button::invokeClick() {
    const std::string source = "button " + quoted(*gameObject());
    // Copies: a handler may rewire this button or destroy it.
    std::vector<UiBinding> bindings = onClick;
    for (const UiBinding& b : bindings) {
        callBinding(b, log(), source);
    }
    // Dead listeners are pruned before the copy, so the stored list does not keep growing with
    // owners that come and go. The loop tests again, because an earlier listener can destroy the
    // owner of a later one.
    std::erase_if(listeners_, [](const Listener& l) { return !listenerLive(l); });
    std::vector<Listener> listeners = listeners_;
    for (const Listener& l : listeners) {
        if (listenerLive(l)) {
            l.fn();
        }
    }
}

FG_REFLECT(Slider, b) {
    b.field("value", &Slider::value);
    b.field("minValue", &Slider::minValue);
    b.field("maxValue", &Slider::maxValue);
    b.field("wholeNumbers", &Slider::wholeNumbers);
    b.field("interactable", &Slider::interactable);
    b.op("setValue", &Slider::setValue);
}

float Slider::clamped(float v) const {
    // Ordering the ends lets a reversed slider work: with minValue 10 and maxValue 0, values still
    // clamp to 0 to 10. Rounding for whole numbers comes after the clamp.
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    float c = clampf(v, lo, hi);
    return wholeNumbers ? std::round(c) : c;
}

void Slider::setValueWithoutNotify(float v) {
    value = clamped(v);
}

void Slider::setValue(float v) {
    float next = clamped(v);
    // The comparison is with the clamped value, so a 0 to 10 slider standing at 10 notifies nobody
    // when set to 15. It also ends the recursion when a handler sets the slider to the value it
    // was just told.
    if (next == value) {
        return;
    }
    value = next;
    const std::string source = "slider " + quoted(*gameObject());
    // Offered to bindings that store no argument of their own. It is taken before the handlers
    // run, so the bindings of one change get the same number even if one of them moves the slider
    // again.
    const Value arg(value);
    std::vector<UiBinding> bindings = onValueChanged;
    for (const UiBinding& b : bindings) {
        callBinding(b, log(), source, &arg);
    }
    std::erase_if(listeners_, [](const Listener& l) { return !listenerLive(l); });
    std::vector<Listener> listeners = listeners_;
    for (const Listener& l : listeners) {
        if (listenerLive(l)) {
            // Passes next rather than the field, which a handler may have changed by now through a
            // nested setValue.
            l.fn(next);
        }
    }
}

float Slider::normalizedValue() const {
    // Equal ends would divide by zero, so such a slider reads as 0. Reversed ends work, as both
    // differences change sign: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    if (maxValue == minValue) {
        return 0;
    }
    return clampf((value - minValue) / (maxValue - minValue), 0, 1);
}

void Slider::setNormalizedValue(float t) {
    // Goes through setValue, so it clamps, rounds and notifies. With ends 10 and 20, 0.25 gives
    // 12.5, which a whole-number slider stores as 13.
    setValue(minValue + (maxValue - minValue) * t);
}

void Slider::addBinding(Component* target, std::string op, Value arg) {
    onValueChanged.push_back({target, std::move(op), std::move(arg)});
}

void Slider::addListener(std::function<void(float)> fn, Component* owner) {
    listeners_.push_back({std::move(fn), owner, owner != nullptr});
}

FG_REFLECT(EventTrigger, b) {}

void EventTrigger::addListener(PointerEventType type, std::function<void(const PointerEvent&)> fn,
                               Component* owner) {
    Entry e;
    e.type = type;
    e.listener = std::move(fn);
    e.owner = owner;
    e.owned = owner != nullptr;
    entries.push_back(std::move(e));
}

// Leaves the listener empty, which is how dispatch recognises a binding. Both kinds share one
// list, so they run in the order they were added.
void EventTrigger::addBinding(PointerEventType type, Component* target, std::string op, Value arg) {
    Entry e;
    e.type = type;
    e.binding = {target, std::move(op), std::move(arg)};
    entries.push_back(std::move(e));
}

void EventTrigger::dispatch(PointerEventType type, const PointerEvent& event) {
    const std::string source = "event trigger " + quoted(*gameObject());
    // The matching entries are copied out first, because a handler may add to or clear the list
    // while it runs. Entries added meanwhile wait for the next event.
    std::vector<Entry> run;
    for (const Entry& e : entries) {
        if (e.type == type) {
            run.push_back(e);
        }
    }
    for (const Entry& e : run) {
        if (e.listener) {
            // Tested right before the call, as an earlier entry of this same event may have
            // destroyed the owner.
            if (!e.owned || e.owner.get()) {
                e.listener(event);
            }
        } else {
            // The event itself is not offered as an argument, so a binding that stores none needs
            // an operation taking none.
            callBinding(e.binding, log(), source);
        }
    }
}

// --- the system: the components it keeps track of ------------------------------------------

UiSystem::UiSystem(World& world, Input& input)
    : world_(world), input_(input), focus_(std::make_unique<UiFocus>(*this, input)) {}

UiSystem::~UiSystem() = default;

// Matches the exact class by the address of its ClassInfo, which is what the static casts rely on.
// The lists hold plain pointers and own nothing.
void UiSystem::componentMade(Component& component) {
    const ClassInfo* info = &component.classInfo();
    if (info == &Canvas::staticClassInfo()) {
        canvases_.push_back(static_cast<Canvas*>(&component));
    } else if (info == &FocusStart::staticClassInfo()) {
        focusStarts_.push_back(static_cast<FocusStart*>(&component));
    } else if (info == &KeyShortcut::staticClassInfo()) {
        shortcuts_.push_back(static_cast<KeyShortcut*>(&component));
    }
}

// Asks the components themselves whether they are alive, so it has to run while destroyed ones are
// still in memory.
void UiSystem::forgetDestroyed() {
    auto gone = [](const Component* c) { return !c->alive(); };
    std::erase_if(canvases_, gone);
    std::erase_if(focusStarts_, gone);
    std::erase_if(shortcuts_, gone);
}

void UiSystem::forgetAll() {
    canvases_.clear();
    focusStarts_.clear();
    shortcuts_.clear();
    // The cached elements point at objects and canvases, so they have to go together with the
    // lists.
    layout_.clear();
    layoutValid_ = false;
}

// --- the system: layout --------------------------------------------------------------------

UiSystem::LayoutHold::LayoutHold(const UiSystem& ui) : ui_(ui) {
    ++ui_.holds_;
}

UiSystem::LayoutHold::~LayoutHold() {
    // Holds nest, and only the last one to end drops the layout. Within an outer hold, raycast's
    // own hold therefore costs no new layout.
    if (--ui_.holds_ == 0) {
        ui_.layoutValid_ = false;
    }
}

// Suspends the holds while game code runs. With the count at zero, a handler that moves an object
// and then asks for a rectangle or a raycast gets a fresh answer. The destructor restores the
// count and drops the cache once more, so the caller's next check sees what the handler changed.
UiSystem::GameCall::GameCall(const UiSystem& ui) : ui_(ui), holds_(ui.holds_) {
    ui_.holds_ = 0;
    ui_.layoutValid_ = false;
}

UiSystem::GameCall::~GameCall() {
    ui_.holds_ = holds_;
    ui_.layoutValid_ = false;
}

void UiSystem::rootCanvases(std::vector<const Canvas*>& out) const {
    out.clear();
    // The active scene's first, then those of the objects kept across loads.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Canvas* c : canvases_) {
            if (!c->isActiveAndEnabled() || c->gameObject()->persistent() != (pass == 1)) {
                continue;
            }
            bool nested = false;
            for (const GameObject* p = c->gameObject()->parent(); p && !nested; p = p->parent()) {
                // A switched-off canvas above counts as well, so hiding an outer canvas does not
                // turn the ones inside it into roots of their own.
                nested = firstUiPart<Canvas>(*p) != nullptr;
            }
            if (!nested) {
                out.push_back(c);
            }
        }
    }
    // By sort order, keeping the order above among equals; an insertion sort, as there are
    // only a few and a frame should allocate nothing for them.
    for (size_t i = 1; i < out.size(); ++i) {
        const Canvas* c = out[i];
        size_t j = i;
        // The strict comparison keeps equals in place: with orders 0, 5, 0 the last canvas moves
        // before the 5 but stays behind the first 0.
        for (; j > 0 && out[j - 1]->sortOrder > c->sortOrder; --j) {
            out[j] = out[j - 1];
        }
        out[j] = c;
    }
}

LaidOut UiSystem::canvasLayout(const Canvas& canvas) const {
    const int w = input_.screenWidth();
    const int h = input_.screenHeight();
    return layoutCanvas(static_cast<float>(w), static_cast<float>(h), canvas.scaleFactor(w, h));
}

LaidOut UiSystem::layoutOf(const GameObject& object, const LaidOut& parent) const {
    RectLayout layout;
    if (const RectTransform* rt = firstUiPart<RectTransform>(object)) {
        layout = rt->layout();
    } else {
        // An object without a RectTransform gets the same values as stretch(0), so a plain
        // grouping object passes its parent's area on to its children. Its local scale still
        // applies.
        layout = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}};
    }
    Vec3 s = object.transform().localScale();
    return layoutChild(parent, layout, {s.x, s.y});
}

namespace {

/// The element's own turn on the screen, in degrees; most elements stand straight.
float turnOf(const GameObject& object) {
    if (object.transform().localRotation() == Quat::identity()) {
        return 0;
    }
    return deltaAngle(0, object.transform().localEulerAngles().z);
}

}  // namespace

// Adds a parent before its children and siblings in order, so later elements lie on top; raycast
// depends on this. An inactive child drops its whole subtree. The canvas passed down stays the
// root one even below nested canvases, and turns add up: 30 degrees on a parent and 15 on a child
// give 45.
void UiSystem::collect(GameObject& object, const LaidOut& layout, const Canvas& canvas,
                       float rotation, std::vector<UiElement>& out) const {
    out.push_back({&object, layout.screen(), &canvas, rotation});
    for (GameObject* child : object.children()) {
        if (!child->activeInHierarchy()) {
            continue;
        }
        if (const Canvas* nested = firstUiPart<Canvas>(*child); nested && !nested->enabled()) {
            continue;  // a switched-off canvas hides its whole tree
        }
        collect(*child, layoutOf(*child, layout), canvas, rotation + turnOf(*child), out);
    }
}

void UiSystem::layOut(std::vector<UiElement>& out) const {
    out.clear();
    // The list of roots is a reused member, so its storage survives from one layout to the next.
    rootCanvases(roots_);
    for (const Canvas* c : roots_) {
        collect(*c->gameObject(), canvasLayout(*c), *c, 0, out);
    }
}

std::vector<UiElement> UiSystem::elements() const {
    if (holds_ > 0) {
        return laidOut();
    }
    std::vector<UiElement> out;
    layOut(out);
    return out;
}

// Refers to the shared buffer, whose contents the next layout replaces. Callers that iterate over
// it should have a LayoutHold and must not run game code meanwhile.
const std::vector<UiElement>& UiSystem::laidOut() const {
    if (!layoutValid_) {
        layOut(layout_);
        // Without a hold nothing announces that objects have moved, so the result is not marked
        // valid and the next call lays out again.
        layoutValid_ = holds_ > 0;
    }
    return layout_;
}

const Canvas* UiSystem::rootCanvasOf(const GameObject& object) const {
    const Canvas* root = nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (const Canvas* c = firstUiPart<Canvas>(*o)) {
            // Keeps overwriting on the way up, so the outermost canvas wins. It may be switched
            // off, which click tests separately.
            root = c;
        }
    }
    return root;
}

// Climbs to the root first and applies the layouts on the way back down. The root must be the
// object's own or an ancestor's canvas, as rootCanvasOf returns; otherwise the climb runs past the
// top parent. Hidden objects get a rectangle too, as activity is not asked about.
LaidOut UiSystem::layoutDown(const GameObject& object, const Canvas& root) const {
    if (&object == root.gameObject()) {
        return canvasLayout(root);
    }
    return layoutOf(object, layoutDown(*object.parent(), root));
}

Rect UiSystem::screenRect(const GameObject& object) const {
    const Canvas* root = rootCanvasOf(object);
    return root ? layoutDown(object, *root).screen() : Rect{};
}

bool UiSystem::takesTaps(const GameObject& object) {
    for (const ComponentPtr& c : object.components()) {
        if (const Image* im = uiPart<Image>(c.get()); im && im->enabled() && im->raycastTarget) {
            return true;
        }
        if (const Text* t = uiPart<Text>(c.get()); t && t->enabled() && t->raycastTarget) {
            return true;
        }
    }
    return false;
}

// A Button or Slider that is not interactable still counts. It swallows the tap instead of letting
// it through to a handler further up.
bool UiSystem::handlesPointer(const GameObject& object) {
    for (const ComponentPtr& c : object.components()) {
        const Component* p = c.get();
        if (p->isActiveAndEnabled() &&
            (uiPart<Button>(p) || uiPart<Slider>(p) || uiPart<EventTrigger>(p))) {
            return true;
        }
    }
    return false;
}

// The nearest handler wins, so a tap on a label inside a button goes to the button.
GameObject* UiSystem::handlerFor(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent()) {
        if (handlesPointer(*o)) {
            return o;
        }
    }
    return nullptr;
}

GameObject* UiSystem::raycast(Vec2 screenPoint) const {
    LayoutHold hold(*this);
    const std::vector<UiElement>& all = laidOut();
    // Walks backwards to meet the topmost element first. The first one that takes taps ends the
    // search even if nothing handles it, so a plain image blocks the buttons behind it.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (it->rect.contains(screenPoint) && takesTaps(*it->object)) {
            return it->object;
        }
    }
    return nullptr;
}

GameObject* UiSystem::pressTargetAt(Vec2 screenPoint) const {
    // An overlay lies above the canvases, so a point it covers presses nothing, whatever is
    // underneath.
    if (!overlayAt(screenPoint).empty()) {
        return nullptr;
    }
    return handlerFor(raycast(screenPoint));
}

bool UiSystem::reachable(const GameObject& object) const {
    if (!object.activeInHierarchy()) {
        return false;
    }
    const Rect r = screenRect(object);
    const Vec2 c = r.center();
    const Rect screen{0, 0, static_cast<float>(input_.screenWidth()),
                      static_cast<float>(input_.screenHeight())};
    // Judges by the centre alone: a button covered only at its edge is reachable, and one whose
    // centre is off the screen is not. A child label over the centre does no harm, since the
    // search climbs from it to the object.
    return !r.empty() && screen.contains(c) && pressTargetAt(c) == &object;
}

std::string UiSystem::overlayAt(Vec2 screenPoint) const {
    return overlayHitTest_ ? overlayHitTest_(screenPoint) : std::string();
}

// --- the system: pointer routing -----------------------------------------------------------

void UiSystem::beginFrame() {
    // Full-screen images last one frame and have to be added again after this call.
    fullScreen_.clear();
    // Every check of this frame's input reads one layout, made again after a call into the
    // game (see GameCall).
    LayoutHold hold(*this);
    // Copies: handlers may queue input, which must not disturb this frame's lists.
    std::vector<PointerRecord> events = input_.pointerEvents();
    for (const PointerRecord& e : events) {
        switch (e.action) {
            case PointerAction::Down:
                // The target is chosen here once; moves and the release do not look for another.
                pointerDown(e.pointerId, e.position, pressTargetAt(e.position), false);
                break;
            case PointerAction::Move:
                pointerMove(e.pointerId, e.position);
                break;
            case PointerAction::Up:
                pointerUp(e.pointerId, e.position);
                break;
        }
    }
    std::vector<VirtualPress> presses = input_.virtualPresses();
    for (const VirtualPress& v : presses) {
        GameObject* target = v.target.get();
        if (v.down) {
            // A key presses a control only where a finger could.
            bool usable = target && reachable(*target);
            Vec2 at = usable ? screenRect(*target).center() : Vec2{};
            // An unusable press is recorded too, without a target. The key's release then finds an
            // entry that does nothing, even if the control has become reachable in between.
            pointerDown(v.pointerId, at, usable ? target : nullptr, true);
        } else {
            releaseVirtual(v.pointerId);
        }
    }
    // Runs after the frame's presses have been delivered, so focus sees the state their handlers
    // left behind.
    focus_->update(world_.time().unscaledDeltaTime);
}

void UiSystem::releaseVirtual(int id) {
    auto it = presses_.find(id);
    // A key release brings no position, so the last one is reused and handlers see no movement.
    // For an unknown id pointerUp returns without using it.
    Vec2 at = it != presses_.end() ? it->second.lastPosition : Vec2{};
    pointerUp(id, at);
}

void UiSystem::pointerDown(int id, Vec2 position, GameObject* target, bool virtualPress) {
    Press press;
    press.target = target;
    press.pressPosition = position;
    press.lastPosition = position;
    press.virtualPress = virtualPress;
    if (target) {
        for (Button* b : target->getComponents<Button>()) {
            if (b->isActiveAndEnabled() && b->interactable) {
                // Only buttons usable at the moment of the press are armed. One enabled while the
                // finger is down does not click when it lifts.
                press.armedButtons.push_back(b);
            }
        }
        for (Slider* s : target->getComponents<Slider>()) {
            if (s->isActiveAndEnabled() && s->interactable) {
                press.sliders.push_back(s);
            }
        }
    }
    // Stored before any handler runs, so handlers find the press in place. An older entry under
    // this id is replaced without a release or a click.
    presses_[id] = press;
    if (!target) {
        return;
    }
    GameCall call(*this);
    // Moves the slider to the finger at once, before the PointerDown handlers run, so they read
    // the new value.
    slide(press, *target, position);
    PointerEvent ev{id, position, {}, position};
    for (EventTrigger* t : target->getComponents<EventTrigger>()) {
        if (t->isActiveAndEnabled()) {
            t->dispatch(PointerEventType::PointerDown, ev);
        }
    }
}

void UiSystem::pointerMove(int id, Vec2 position) {
    auto it = presses_.find(id);
    // Hovering moves and moves of an unknown pointer have no press and end here.
    if (it == presses_.end()) {
        return;
    }
    Press& press = it->second;
    // The delta needs the old lastPosition, so it is computed before the next line overwrites it:
    // from (100, 50) to (110, 50) gives (10, 0).
    PointerEvent ev{id, position, position - press.lastPosition, press.pressPosition};
    press.lastPosition = position;
    // The position was already updated above, so a target hidden and shown again during a drag
    // gets no jump in its next delta.
    GameObject* target = press.target.get();
    if (!target || !target->activeInHierarchy()) {
        return;
    }
    Press copy = press;  // handlers may press again and replace the entry
    GameCall call(*this);
    slide(copy, *target, position);
    for (EventTrigger* t : target->getComponents<EventTrigger>()) {
        if (t->isActiveAndEnabled()) {
            t->dispatch(PointerEventType::Drag, ev);
        }
    }
}

void UiSystem::pointerUp(int id, Vec2 position) {
    auto it = presses_.find(id);
    if (it == presses_.end()) {
        return;
    }
    Press press = std::move(it->second);
    // Removed before the handlers run, so a press they start under the same id is not erased
    // afterwards.
    presses_.erase(it);
    GameObject* target = press.target.get();
    // A target hidden or destroyed while pressed gets neither PointerUp nor a click.
    if (!target || !target->activeInHierarchy()) {
        return;
    }
    PointerEvent ev{id, position, position - press.lastPosition, press.pressPosition};
    {
        // The block ends this call before the hit test below, so that test uses a layout made
        // after the PointerUp handlers. If they put a panel over the button, the finger no longer
        // clicks it.
        GameCall call(*this);
        slide(press, *target, position);
        for (EventTrigger* t : target->getComponents<EventTrigger>()) {
            if (t->isActiveAndEnabled()) {
                t->dispatch(PointerEventType::PointerUp, ev);
            }
        }
    }
    // A finger that slid off the button before lifting does not click it; a key does.
    if (!press.virtualPress && pressTargetAt(position) != target) {
        return;
    }
    GameCall call(*this);
    for (const Ref<Component>& ref : press.armedButtons) {
        auto* b = static_cast<Button*>(ref.get());
        // Tested again for each button, as the PointerUp handlers or an earlier click may have
        // destroyed, hidden or disabled it.
        if (b && b->isActiveAndEnabled() && b->interactable) {
            b->invokeClick();
        }
    }
}

void UiSystem::slide(const Press& press, GameObject& target, Vec2 position) const {
    // A key press carries only the control's centre, which would throw the slider to its middle.
    if (press.sliders.empty() || press.virtualPress) {
        return;
    }
    Rect r = screenRect(target);
    // Written as a negation so that a NaN width is turned away along with zero and negative ones
    // before the division.
    if (!(r.width > 0)) {
        return;
    }
    // With the left edge at 200 and a width of 400, a pointer at 300 gives 0.25. Beyond either end
    // it stays at 0 or 1, so a drag may leave the slider.
    float t = clampf((position.x - r.x) / r.width, 0, 1);
    for (const Ref<Component>& ref : press.sliders) {
        auto* s = static_cast<Slider*>(ref.get());
        if (s && s->isActiveAndEnabled() && s->interactable) {
            s->setNormalizedValue(t);
        }
    }
}

// --- the system: automation ----------------------------------------------------------------

bool UiSystem::click(GameObject& object, std::string* whyNot) {
    // The checks below run from the object's own state outwards to what covers it, so the reason
    // names the first obstacle. Callers that need no reason pass null.
    auto fail = [whyNot](std::string reason) {
        if (whyNot) {
            *whyNot = std::move(reason);
        }
        return false;
    };
    if (!object.activeInHierarchy()) {
        if (!object.alive() || !object.activeSelf()) {
            return fail(quoted(object) + " is inactive");
        }
        // Looks for the nearest ancestor that is itself switched off, since that is the one to
        // show again; the object's own switch is on here.
        const GameObject* hidden = object.parent();
        while (hidden && hidden->activeSelf()) {
            hidden = hidden->parent();
        }
        return fail(quoted(object) + " is inactive: " +
                    (hidden ? quoted(*hidden) : std::string("an ancestor")) + " is hidden");
    }
    const Button* button = object.getComponent<Button>();
    if (!button) {
        return fail(quoted(object) + " has no Button");
    }
    if (!button->enabled() || !button->interactable) {
        return fail(quoted(object) + " is not interactable");
    }
    const Canvas* root = rootCanvasOf(object);
    if (!root) {
        return fail(quoted(object) + " is on no canvas");
    }
    if (!root->enabled()) {
        return fail(quoted(object) + " is on a switched-off canvas");
    }
    Rect r = screenRect(object);
    Vec2 c = r.center();
    Rect screen{0, 0, static_cast<float>(input_.screenWidth()),
                static_cast<float>(input_.screenHeight())};
    if (r.empty() || !screen.contains(c)) {
        return fail(quoted(object) + " is not on the screen (centre " + std::to_string(c.x) + ", " +
                    std::to_string(c.y) + ")");
    }
    if (std::string over = overlayAt(c); !over.empty()) {
        return fail(quoted(object) + " is under the " + over + " ad");
    }
    GameObject* hit = raycast(c);
    if (!hit) {
        return fail(quoted(object) + " has no image that takes taps at its centre");
    }
    // Compares handlers rather than the hit object, so a child image or label over the centre
    // still counts as this button.
    if (handlerFor(hit) != &object) {
        return fail(quoted(object) + " is covered by " + quoted(*hit));
    }
    // A finger may be held down meanwhile; an id of its own keeps the tap from replacing that
    // press.
    int id = input_.freePointerId();
    // Only queues the tap, so true means accepted, not clicked. Input applies the down and the up
    // in separate frames, and the click comes with the up, if the button can still be pressed
    // then.
    input_.queuePointerDown(c.x, c.y, id);
    input_.queuePointerUp(c.x, c.y, id);
    return true;
}

const Text* UiSystem::findText(const GameObject& object) const {
    // The object's own text wins over one found among its children.
    if (const Text* t = object.getComponent<Text>()) {
        return t;
    }
    return object.getComponentInChildren<Text>(true);
}

// Reports the control's own switches, not whether it is shown or covered; reachable answers that.
// A Button decides before a Slider on the same object, and an object with neither is not
// interactable.
bool UiSystem::isInteractable(const GameObject& object) const {
    if (const Button* b = object.getComponent<Button>()) {
        return b->enabled() && b->interactable;
    }
    if (const Slider* s = object.getComponent<Slider>()) {
        return s->enabled() && s->interactable;
    }
    return false;
}

// --- the gui pass --------------------------------------------------------------------------

void UiSystem::drawFullScreen(const Sprite& sprite, Color color) {
    // Entries add up in call order until the next beginFrame empties the list.
    fullScreen_.push_back({sprite, color});
}

}  // namespace fg
