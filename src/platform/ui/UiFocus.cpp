/*
 * Decides which button or slider holds the keyboard and pad focus, and turns keys, pad and stick
 * into focus moves, slider steps and presses. Candidates are worked out anew from the current
 * layout for each request, because a call into the game may have changed the screen since the last
 * one. Reading, moving and stepping the focus first settle it on one of those candidates. Presses
 * enter the same pointer path as taps, under pointer ids of their own, and stay down until
 * update() finds their key released. The focus, its history and the focus starts already seen
 * carry over from call to call, while candidate pointers must not.
 */
#include "platform/ui/UiFocus.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/FocusStart.h"
#include "platform/ui/Input.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/Ui.h"

namespace fg {

namespace {

// The most objects history_ remembers; setFocus() drops the oldest beyond this.
constexpr size_t kHistory = 16;

// An object counts as below itself, so a focus start placed on a button can pick that very button.
bool below(const GameObject& o, const GameObject& ancestor) {
    for (const GameObject* p = &o; p; p = p->parent()) {
        if (p == &ancestor) {
            return true;
        }
    }
    return false;
}

/// The gap between two intervals, 0 when they overlap.
float gap(float aMin, float aMax, float bMin, float bMax) {
    // For 0..10 and 14..20 this gives 14 - 10 = 4; for 0..10 and 5..20 it gives 5 - 10 = -5,
    // raised to 0.
    return std::max(0.0f, std::max(aMin, bMin) - std::min(aMax, bMax));
}

}  // namespace

UiFocus::UiFocus(UiSystem& ui, Input& input) : ui_(ui), input_(input) {}

// --- what can take the focus -------------------------------------------------------------

std::vector<UiFocus::Candidate> UiFocus::candidates() const {
    // Keeps the reference from laidOut() valid for the whole loop. The candidates copy their
    // rectangles and so outlive the hold, but their object pointers are plain ones: don't keep
    // them over a call into the game.
    UiSystem::LayoutHold hold(ui_);
    const std::vector<UiElement>& all = ui_.laidOut();
    const Rect screen{0, 0, static_cast<float>(input_.screenWidth()),
                      static_cast<float>(input_.screenHeight())};
    std::vector<Candidate> out;
    // Walks in drawing order, so the result is sorted back to front and each candidate's order is
    // its index in the layout.
    for (size_t i = 0; i < all.size(); ++i) {
        GameObject* o = all[i].object;
        bool button = false;
        bool slider = false;
        for (const ComponentPtr& c : o->components()) {
            if (const Button* b = uiPart<Button>(c.get())) {
                button = button || (b->enabled() && b->interactable);
            } else if (const Slider* s = uiPart<Slider>(c.get())) {
                slider = slider || (s->enabled() && s->interactable);
            }
        }
        if (!button && !slider) {
            continue;
        }
        const Rect& r = all[i].rect;
        const Vec2 c = r.center();
        if (r.empty() || !screen.contains(c) || !ui_.overlayAt(c).empty()) {
            continue;
        }
        // The player could tap it: nothing drawn above takes a tap at its middle.
        GameObject* hit = nullptr;
        // Searches from the front, so the first match is what a tap at the middle would hit. It
        // reads the list already at hand.
        for (size_t j = all.size(); j-- > 0;) {
            if (all[j].rect.contains(c) && UiSystem::takesTaps(*all[j].object)) {
                hit = all[j].object;
                break;
            }
        }
        // A label or icon on top of the button may be what is hit; handlerFor() climbs from it to
        // the object that would get the press.
        if (UiSystem::handlerFor(hit) != o) {
            continue;
        }
        // An object with both a usable button and a usable slider counts as a button, so left and
        // right move away from it instead of changing its value.
        out.push_back({o, r, i, slider && !button});
    }
    return out;
}

// The result points into `cands` and is good only as long as that vector is neither changed nor
// gone.
const UiFocus::Candidate* UiFocus::find(const std::vector<Candidate>& cands, const GameObject* o) {
    if (!o) {
        return nullptr;
    }
    for (const Candidate& c : cands) {
        if (c.object == o) {
            return &c;
        }
    }
    return nullptr;
}

// `pick` carries a FocusStart::Pick as an int. First and last are meant in drawing order, not by
// position on the screen; nullptr when the picked object is not a candidate.
const UiFocus::Candidate* UiFocus::pickOf(const GameObject& owner, int pick,
                                          const std::vector<Candidate>& cands) const {
    switch (static_cast<FocusStart::Pick>(pick)) {
        case FocusStart::Pick::This:
            return find(cands, &owner);
        case FocusStart::Pick::FirstBelow:
            for (const Candidate& c : cands) {
                if (below(*c.object, owner)) {
                    return &c;
                }
            }
            return nullptr;
        case FocusStart::Pick::LastBelow:
            for (auto it = cands.rbegin(); it != cands.rend(); ++it) {
                if (below(*it->object, owner)) {
                    return &*it;
                }
            }
            return nullptr;
    }
    return nullptr;
}

// Chooses in this order: the start of a newly shown panel, the present focus, the latest usable
// object in the history, the start of any shown panel, the rearmost candidate, and at last
// nothing.
void UiFocus::settle(const std::vector<Candidate>& cands) {
    std::vector<FocusStart*> hints;
    for (FocusStart* h : ui_.focusStarts_) {
        if (h->isActiveAndEnabled()) {
            hints.push_back(h);
        }
    }
    auto shown = [&hints](const GameObject* o) {
        return std::any_of(hints.begin(), hints.end(),
                           [o](const FocusStart* h) { return h->gameObject() == o; });
    };
    // Forgets the focus starts that are no longer shown, so a panel that is closed and opened
    // again takes the focus anew.
    std::erase_if(seenHints_, [&](const Ref<GameObject>& r) { return !shown(r.get()); });

    // A panel that has just shown says where its focus starts.
    const Candidate* best = nullptr;
    for (FocusStart* h : hints) {
        GameObject* o = h->gameObject();
        if (std::any_of(seenHints_.begin(), seenHints_.end(),
                        [o](const Ref<GameObject>& r) { return r.get() == o; })) {
            continue;
        }
        // Marked as seen even if its pick fails below, so a button that becomes usable later does
        // not pull the focus away from where the player has moved it.
        seenHints_.emplace_back(o);
        const Candidate* p = pickOf(*o, static_cast<int>(h->pick), cands);
        // When several panels show at once, the pick drawn furthest to the front wins.
        if (p && (!best || p->order > best->order)) {
            best = p;
        }
    }
    if (best) {
        setFocus(best->object);
        return;
    }
    if (find(cands, focus_.get())) {
        return;
    }
    // The newest entry is at the back. setFocus() edits history_ and invalidates the iterator,
    // hence the return right after it.
    for (auto it = history_.rbegin(); it != history_.rend(); ++it) {
        if (find(cands, it->get())) {
            setFocus(it->get());
            return;
        }
    }
    // `best` is still null here. Unlike the first pass, this one also asks the focus starts seen
    // before.
    for (FocusStart* h : hints) {
        const Candidate* p = pickOf(*h->gameObject(), static_cast<int>(h->pick), cands);
        if (p && (!best || p->order > best->order)) {
            best = p;
        }
    }
    if (best) {
        setFocus(best->object);
    } else if (!cands.empty()) {
        setFocus(cands.front().object);
    } else {
        // The history is kept, so the focus can go back to its last place once something is usable
        // again.
        focus_.reset();
    }
}

void UiFocus::setFocus(GameObject* object) {
    focus_ = object;
    // Removing the object before appending it keeps entries unique and ordered by last use: A, B,
    // C becomes B, C, A when A gets the focus. Destroyed objects go as well.
    std::erase_if(history_,
                  [object](const Ref<GameObject>& r) { return !r.get() || r.get() == object; });
    history_.emplace_back(object);
    if (history_.size() > kHistory) {
        history_.erase(history_.begin());
    }
}

// An owner that is hidden or covered does not count, so its key goes back to moving the focus.
bool UiFocus::claimed(std::string_view key) const {
    const GameObject* owner = input_.keyOwner(key);
    return owner && ui_.reachable(*owner);
}

// True while something on the screen has claimed at least one arrow key for itself; the pad's keys
// are not asked.
bool UiFocus::driving() const {
    for (const char* k : {"up", "down", "left", "right"}) {
        if (claimed(k)) {
            return true;
        }
    }
    return false;
}

UiFocus::View UiFocus::view() {
    UiSystem::LayoutHold hold(ui_);  // the candidates and the claims read one layout
    std::vector<Candidate> cands = candidates();
    settle(cands);
    View v;
    if (const Candidate* c = find(cands, focus_.get())) {
        v.object = c->object;
        v.rect = c->rect;
    }
    const bool d = driving();
    // Acts only on the change to driving: the ring then hides until reveal() or focus() sets the
    // flag again, as the arrows are now steering something else.
    if (d && !wasDriving_) {
        navigatedWhileDriving_ = false;
    }
    wasDriving_ = d;
    v.visible = v.object && shown_ && (!d || navigatedWhileDriving_);
    return v;
}

// Runs view() for its answer and puts back the state it changed, so looking does not use up a new
// panel's focus start. Whatever else view() or settle() comes to modify must be saved and restored
// here too.
UiFocus::View UiFocus::peek() {
    const Ref<GameObject> focus = focus_;
    std::vector<Ref<GameObject>> history = history_;
    std::vector<Ref<GameObject>> seen = seenHints_;
    const bool wasDriving = wasDriving_;
    const bool navigated = navigatedWhileDriving_;
    const View v = view();
    focus_ = focus;
    history_ = std::move(history);
    seenHints_ = std::move(seen);
    wasDriving_ = wasDriving;
    navigatedWhileDriving_ = navigated;
    return v;
}

// Leaves everything as it was when the object, null included, is no candidate. It does not settle,
// so a focus start not yet seen can still take the focus at the next settle().
bool UiFocus::focus(GameObject* object) {
    std::vector<Candidate> cands = candidates();
    if (!find(cands, object)) {
        return false;
    }
    setFocus(object);
    shown_ = true;
    navigatedWhileDriving_ = true;
    return true;
}

// --- moving ------------------------------------------------------------------------------

bool UiFocus::move(Direction d) {
    if (d == Direction::None) {
        return false;
    }
    std::vector<Candidate> cands = candidates();
    settle(cands);
    const Candidate* from = find(cands, focus_.get());
    if (!from) {
        return false;
    }
    // A slider keeps left and right even at the end of its range, so only up, down or tab lead
    // away from it.
    if (from->slider && (d == Direction::Left || d == Direction::Right)) {
        nudgeSlider(*from->object, d == Direction::Right ? 1 : -1);
        return true;
    }
    // Candidates whose middle lies beyond the focused element's edge that way and not much
    // more to the side than ahead; straight ahead beats nearer but off to the side, and of
    // two as good the better aligned wins.
    const Rect f = from->rect;
    const Vec2 fc = f.center();
    const Candidate* best = nullptr;
    float bestScore = 0;
    float bestOffset = 0;
    for (const Candidate& c : cands) {
        if (&c == from) {
            continue;
        }
        const Rect& r = c.rect;
        const Vec2 cc = r.center();
        bool beyond = false;
        float along = 0;
        float side = 0;
        float offset = 0;
        switch (d) {
            case Direction::Up:
            case Direction::Down:
                beyond = d == Direction::Up ? cc.y > f.yMax() : cc.y < f.y;
                along = std::fabs(cc.y - fc.y);
                side = gap(f.x, f.xMax(), r.x, r.xMax());
                offset = std::fabs(cc.x - fc.x);
                break;
            case Direction::Left:
            case Direction::Right:
                beyond = d == Direction::Right ? cc.x > f.xMax() : cc.x < f.x;
                along = std::fabs(cc.x - fc.x);
                side = gap(f.y, f.yMax(), r.y, r.yMax());
                offset = std::fabs(cc.y - fc.y);
                break;
            case Direction::None:
                break;
        }
        // With a middle 50 ahead, one up to 100 to the side is still accepted and one 120 to the
        // side is not.
        if (!beyond || offset > 2 * along) {
            continue;  // not that way, or more to the side than ahead
        }
        // An element 100 ahead with no sideways gap scores 100 and beats one 60 ahead with a gap
        // of 30, which scores 60 + 2 * 30 = 120.
        const float score = along + 2 * side;
        if (!best || score < bestScore || (score == bestScore && offset < bestOffset)) {
            best = &c;
            bestScore = score;
            bestOffset = offset;
        }
    }
    if (!best) {
        return false;
    }
    setFocus(best->object);
    return true;
}

bool UiFocus::next(bool backwards) {
    std::vector<Candidate> cands = candidates();
    settle(cands);
    if (cands.empty()) {
        return false;
    }
    // Reading order: rows from the top, each left to right.
    std::vector<const Candidate*> order;
    for (const Candidate& c : cands) {
        order.push_back(&c);
    }
    // y grows upwards, so the larger middle comes first.
    std::stable_sort(order.begin(), order.end(), [](const Candidate* a, const Candidate* b) {
        return a->rect.center().y > b->rect.center().y;
    });
    // A row is measured from its topmost member, not from neighbour to neighbour, so a staircase
    // of elements cannot run together into one row. With a middle at 400 and a height of 60, a
    // middle at 385 joins the row and one at 360 starts the next.
    for (size_t row = 0; row < order.size();) {
        const float top = order[row]->rect.center().y;
        const float reach = order[row]->rect.height * 0.5f;
        size_t end = row + 1;
        while (end < order.size() && order[end]->rect.center().y >= top - reach) {
            ++end;
        }
        std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(row),
                         order.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const Candidate* a, const Candidate* b) {
                             return a->rect.center().x < b->rect.center().x;
                         });
        row = end;
    }
    size_t at = 0;
    bool found = false;
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i]->object == focus_.get()) {
            at = i;
            found = true;
        }
    }
    const size_t n = order.size();
    // Adding n first keeps the unsigned subtraction from wrapping below zero: from 0 of 5,
    // backwards gives (0 + 5 - 1) % 5 = 4.
    const size_t to = !found ? 0 : backwards ? (at + n - 1) % n : (at + 1) % n;
    setFocus(order[to]->object);
    return true;
}

void UiFocus::nudgeSlider(GameObject& object, int steps) {
    Slider* s = object.getComponent<Slider>();
    if (!s) {
        return;
    }
    const float range = s->maxValue - s->minValue;
    float step = range / 10;
    if (s->wholeNumbers) {
        // Whole-number sliders step by at least 1: a range of 4 gives 0.4, rounded to 0 and raised
        // to 1, while 25 gives 2.5, rounded to 3. copysign() keeps the sign of a range whose
        // maximum is below its minimum.
        step = std::copysign(std::max(1.0f, std::round(std::fabs(range) / 10)), range);
    }
    UiSystem::GameCall call(ui_);  // the slider's listeners may change the screen
    s->setValue(s->value + static_cast<float>(steps) * step);
}

// --- keys --------------------------------------------------------------------------------

UiFocus::Direction UiFocus::heldDirection() {
    struct Way {
        const char* key;
        Direction dir;
    };
    static constexpr Way kWays[] = {
        {"up", Direction::Up},         {"down", Direction::Down},
        {"left", Direction::Left},     {"right", Direction::Right},
        {"pad:up", Direction::Up},     {"pad:down", Direction::Down},
        {"pad:left", Direction::Left}, {"pad:right", Direction::Right},
    };
    for (const Way& w : kWays) {
        if (input_.getKey(w.key) && !claimed(w.key)) {
            return w.dir;
        }
    }
    const float x = input_.getAxis("pad:leftx");
    const float y = input_.getAxis("pad:lefty");
    const float most = std::max(std::fabs(x), std::fabs(y));
    // Two thresholds: kStickPush to begin a push and kStickRest to keep it, so a stick trembling
    // around one value does not start move after move.
    stickPushed_ = stickPushed_ ? most >= kStickRest : most >= kStickPush;
    // Who has the stick is asked only while it is pushed: it costs a look at the screen.
    if (!stickPushed_ || claimed("pad:leftx") || claimed("pad:lefty")) {
        return Direction::None;
    }
    // An exact diagonal counts as vertical.
    if (std::fabs(x) > std::fabs(y)) {
        return x > 0 ? Direction::Right : Direction::Left;
    }
    return y < 0 ? Direction::Up : Direction::Down;  // pads report up as negative
}

// True means the key was spent on showing the ring, and the caller must not act on it further.
// False means the ring was already visible or there is nothing to focus.
bool UiFocus::reveal() {
    View v = view();
    if (v.visible || !v.object) {
        return false;
    }
    shown_ = true;
    navigatedWhileDriving_ = true;
    return true;
}

// Does nothing on a slider. The key is remembered because update() lifts the press when that key
// is released.
void UiFocus::press(const std::string& key) {
    View v = view();
    if (!v.object || !v.object->getComponent<Button>()) {
        return;
    }
    pressKey_ = key;
    ui_.pointerDown(kFocusPointerId, v.rect.center(), v.object, true);
}

void UiFocus::shortcuts() {
    // The active scene's first, then those of the objects kept across loads.
    std::vector<KeyShortcut*> live;
    // Collecting first lets both passes share one search below, with the active scene's shortcuts
    // ahead.
    for (int pass = 0; pass < 2; ++pass) {
        for (KeyShortcut* s : ui_.shortcuts_) {
            if (s->isActiveAndEnabled() && s->gameObject()->persistent() == (pass == 1)) {
                live.push_back(s);
            }
        }
    }
    for (KeyShortcut* s : live) {
        for (const std::string& key : s->keys) {
            if (!input_.getKeyDown(key)) {
                continue;
            }
            GameObject* o = s->gameObject();
            std::vector<Candidate> cands = candidates();
            const Candidate* c = find(cands, o);
            // The button must be one the player could tap now. If it is not, the search goes on,
            // so one key can serve several screens and the uncovered one answers.
            if (!c || !o->getComponent<Button>()) {
                continue;
            }
            shortcutKey_ = key;
            ui_.pointerDown(kShortcutPointerId, c->rect.center(), o, true);
            // One shortcut press at a time: update() looks for no other until this key is up.
            return;
        }
    }
}

void UiFocus::update(float realDt) {
    for (const PointerRecord& e : input_.pointerEvents()) {
        if (e.action == PointerAction::Down) {
            shown_ = false;  // a finger is in use: no ring until the next key
        }
    }
    // Releases come before new presses, so letting go of one key and pressing another in the same
    // frame ends the old press and starts the new one.
    if (!pressKey_.empty() && !input_.getKey(pressKey_)) {
        pressKey_.clear();
        ui_.releaseVirtual(kFocusPointerId);
    }
    if (!shortcutKey_.empty() && !input_.getKey(shortcutKey_)) {
        shortcutKey_.clear();
        ui_.releaseVirtual(kShortcutPointerId);
    }

    const Direction d = heldDirection();
    auto step = [this](Direction dir) {
        if (!reveal()) {
            move(dir);
        }
    };
    // A new direction acts at once and restarts the repeat timing; letting go only resets it.
    if (d != heldDir_) {
        heldDir_ = d;
        heldFor_ = 0;
        repeats_ = 0;
        if (d != Direction::None) {
            step(d);
        }
    } else if (d != Direction::None) {
        heldFor_ += realDt;
        // Repeats fall due at kRepeatDelay, then one kRepeatInterval apart, counted from the start
        // of the hold. A long frame makes up for each one it passed.
        while (heldFor_ >= kRepeatDelay + static_cast<float>(repeats_) * kRepeatInterval) {
            ++repeats_;
            step(d);
        }
    }
    if (input_.getKeyDown("tab") && !claimed("tab") && !reveal()) {
        next(input_.getKey("shift"));
    }
    // A second confirm key is ignored while the first is still down, as both would use the same
    // pointer id.
    if (pressKey_.empty()) {
        for (const char* k : {"return", "space", "pad:a"}) {
            if (input_.getKeyDown(k) && !claimed(k)) {
                if (!reveal()) {
                    press(k);
                }
                // Leaves after the first key that counts, even if it only showed the ring, so two
                // confirm keys in one frame act once.
                break;
            }
        }
    }
    if (input_.anyKeyDown() && shortcutKey_.empty()) {
        shortcuts();
    }
}

}  // namespace fg
