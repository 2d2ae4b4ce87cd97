#pragma once
// Menus without a pointer: one button (or slider) holds the keyboard focus, the arrow keys,
// the pad's d-pad and its left stick move it to the nearest one in that direction, Tab to
// the next in reading order (Shift+Tab back), and Enter, Space or the pad's A press it.
//
// Only what the player could tap takes the focus: an interactable button or slider that is
// shown, on the screen and not covered by another element or an ad. So a dialog with a
// backdrop takes the focus from the panel beneath it, and gives it back when it closes.
// When the focus has to go somewhere new it goes, in this order, to
//  1. the pick of a FocusStart that has just shown (a panel saying where its focus starts),
//  2. the button that held it most recently and can take it again (back to the button that
//     opened a dialog),
//  3. the pick of any shown FocusStart, the topmost first,
//  4. the first reachable button in drawing order.
//
// Keys that an on-screen control reads while the player can reach it (a pedal's key, the
// wheel's arrows, see Input::keyOwner) are left to it; a panel over the controls has them. On such
// a driving screen the focus is drawn only once the player moves it (with Tab or the d-pad);
// anywhere, a tap hides it, and the next key shows it again without acting, so the player sees
// where it is before it does anything.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/UiLayout.h"

namespace fg {

class GameObject;
class Input;
class UiSystem;

class UiFocus {
public:
    /// A held direction repeats after this many seconds of real time, then at this interval.
    static constexpr float kRepeatDelay = 0.4f;
    static constexpr float kRepeatInterval = 0.12f;
    /// The stick points a way when pushed this far, and lets go below kStickRest.
    static constexpr float kStickPush = 0.5f;
    static constexpr float kStickRest = 0.35f;
    /// The pointer id of presses made with the focus and with shortcut keys; fingers use
    /// small ids, key-held controls Input::kFirstVirtualPointerId and up.
    static constexpr int kFocusPointerId = 998;
    static constexpr int kShortcutPointerId = 999;

    enum class Direction { None, Up, Down, Left, Right };

    /// What the renderer draws: the focused element, where it is, and whether to show it.
    struct View {
        GameObject* object = nullptr;
        Rect rect;
        bool visible = false;
    };

    UiFocus(UiSystem& ui, Input& input);
    UiFocus(const UiFocus&) = delete;
    UiFocus& operator=(const UiFocus&) = delete;

    /// Step 2 of the frame, after the pointer events: this frame's keys move the focus,
    /// press the focused button and the buttons of shortcut keys. `realDt` times the repeat
    /// of a held direction (real time, so it repeats in a paused game too).
    void update(float realDt);

    /// The focus as it stands now, choosing a new one when the old one cannot hold it.
    View view();
    /// What the screen shows of the focus: the view as it would settle now, with what the
    /// focus remembers left as it was. Drawing a frame (or checking one) must not change
    /// what the game does next, or a game played in a window would go otherwise than the
    /// same game played headless.
    View peek();
    /// The focused element; nullptr when nothing on the screen can take the focus.
    GameObject* focused() { return view().object; }
    /// Puts the focus on `object` (shown as by a key) when it can take it.
    bool focus(GameObject* object);
    /// Moves the focus as a key would; false when nothing lies that way.
    bool move(Direction d);
    /// The next element in reading order (rows from the top, left to right), wrapping.
    bool next(bool backwards = false);

private:
    struct Candidate {
        GameObject* object = nullptr;
        Rect rect;
        size_t order = 0;  // in drawing order, back to front
        bool slider = false;
    };

    /// Everything that can take the focus now, in drawing order.
    std::vector<Candidate> candidates() const;
    /// Validates the focus against `cands`, choosing anew when needed (see the header).
    void settle(const std::vector<Candidate>& cands);
    void setFocus(GameObject* object);
    /// The candidate a FocusStart on `owner` picks, or nullptr.
    const Candidate* pickOf(const GameObject& owner, int pick,
                            const std::vector<Candidate>& cands) const;
    static const Candidate* find(const std::vector<Candidate>& cands, const GameObject* o);
    /// Whether an on-screen control the player can reach has the key (a covered pedal
    /// leaves its key to the panel over it).
    bool claimed(std::string_view key) const;
    /// Whether on-screen controls have the arrow keys (a driving screen).
    bool driving() const;
    Direction heldDirection();
    /// Reveals a hidden focus; true when it was hidden (the key then does nothing else).
    bool reveal();
    void press(const std::string& key);
    void shortcuts();
    void nudgeSlider(GameObject& object, int steps);

    UiSystem& ui_;
    Input& input_;
    Ref<GameObject> focus_;
    std::vector<Ref<GameObject>> history_;  // most recent last
    std::vector<Ref<GameObject>> seenHints_;
    bool shown_ = true;
    bool wasDriving_ = false;
    bool navigatedWhileDriving_ = false;
    Direction heldDir_ = Direction::None;
    float heldFor_ = 0;
    int repeats_ = 0;
    bool stickPushed_ = false;
    std::string pressKey_;  // the key holding the focused button down, if any
    std::string shortcutKey_;
};

}  // namespace fg
