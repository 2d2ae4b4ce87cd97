#pragma once
// The user interface model: canvases, anchored rectangles, texts, images, buttons, sliders
// and pointer-event triggers on scene objects, and the system that routes pointer events to
// them. It works without a window; a renderer only reads it (laidOut() in drawing order under
// a LayoutHold, fullScreenDraws() for the gui pass).
//
// The UI hierarchy is the object hierarchy: an element is an object under an object with a
// Canvas. Positions follow UiLayout.h (pixels, origin bottom-left, y up).
//
// Pointer routing, at UiSystem::beginFrame() right after Input::beginFrame():
// - a press hits the topmost element under the pointer that has an enabled Image or Text
//   with raycastTarget: canvases by sort order, then hierarchy order (later siblings and
//   children above their parents), active objects only;
// - the press goes to the nearest object at or above the hit that has an enabled Button,
//   Slider or EventTrigger (a tap on a button's label reaches the button);
// - drags and the release go to the object that took the press, while it stays active;
// - a Button clicks on release when the release is over the same button and the button was
//   interactable at the press and still is; a non-interactable button still blocks taps;
// - a view drawn above every canvas by a platform service (an ad banner) takes the taps
//   that land on it: they reach no element beneath (see setOverlayHitTest()).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Value.h"
#include "platform/ui/UiLayout.h"

namespace fg {

class World;
class FocusStart;
class Input;
class KeyShortcut;
class Log;
class UiFocus;

/// A picture an Image shows: a name (what the renderer draws when it has no pixels, and
/// what logs print) and optional shared RGBA pixels, rows from the bottom.
struct Sprite {
    struct Pixels {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;  // width x height x 4 bytes
    };
    std::string name;
    std::shared_ptr<const Pixels> pixels;

    bool empty() const { return name.empty() && !pixels; }
    /// A sprite of given pixels; no pixels when `rgba` is not width x height x 4 bytes.
    static Sprite fromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba);
};

/// A registered operation a control calls, as wired in a scene.
struct UiBinding {
    Ref<Component> target;
    std::string op;
    /// The argument; empty (std::monostate) for an operation without one.
    Value arg;
};

/// Calls `binding` through its target's class table. When the binding has no argument of
/// its own and `dynamicArg` is given (a slider's new value), an operation taking one
/// argument gets it, else one taking none is called. A missing target or operation, or an
/// argument that does not fit, is logged as an error naming `source`; returns whether the
/// operation ran.
bool callBinding(const UiBinding& binding, Log& log, std::string_view source,
                 const Value* dynamicArg = nullptr);

/// What a pointer-event trigger hands its listeners.
struct PointerEvent {
    int pointerId = 0;
    /// Where the pointer is, in screen pixels.
    Vec2 position;
    /// Movement since the previous event of this press.
    Vec2 delta;
    /// Where the press began.
    Vec2 pressPosition;
};

enum class PointerEventType { PointerDown, Drag, PointerUp };

/// An overlay canvas: the root of a UI tree, covering the screen.
class Canvas final : public Component {
    FG_COMPONENT(Canvas)
public:
    /// Canvases with higher orders draw above and take taps first.
    int sortOrder = 0;
    /// Layout is written for this screen size, in canvas units.
    float referenceWidth = 1280;
    float referenceHeight = 720;
    /// 0 scales with the screen width, 1 with the height, 0.5 with their geometric mean,
    /// so a phone of any aspect keeps the layout's proportions.
    float matchWidthOrHeight = 0.5f;
    /// Off: one canvas unit is one pixel whatever the screen.
    bool scaleWithScreenSize = true;

    float scaleFactor(int screenWidth, int screenHeight) const;
};

/// The rectangle of a UI element within its parent's, in canvas units (see UiLayout.h).
/// An element without one fills its parent. The object's local scale (x, y) scales it about
/// its pivot; its local rotation about z turns only the drawing, not the tap area.
class RectTransform final : public Component {
    FG_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    RectLayout layout() const { return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta}; }
    /// Fills the parent, `inset` canvas units in from each edge.
    void stretch(float inset = 0);
    /// A fixed-size element whose pivot is the anchor point `anchor` of the parent (say
    /// (1, 0) for the bottom-right corner), moved by `position`.
    void anchorAt(Vec2 anchor, Vec2 position, Vec2 size);
};

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text final : public Component {
    FG_COMPONENT(Text)
public:
    std::string text;
    int fontSize = 14;
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::MiddleCenter;
    /// Labels let taps through to what is under them unless asked otherwise.
    bool raycastTarget = false;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image final : public Component {
    FG_COMPONENT(Image)
public:
    Sprite sprite;
    /// Tint; its alpha fades the image. An invisible image still takes taps.
    Color color = Color::white();
    /// How much of a filled image shows, 0 .. 1; drawing clamps it.
    float fillAmount = 1;
    /// None draws the whole image; the others reveal `fillAmount` of it from the left, the
    /// bottom, or round from the top.
    FillMethod fillMethod = FillMethod::None;
    bool fillClockwise = true;
    bool raycastTarget = true;

    void setFillAmount(float amount) { fillAmount = clampf(amount, 0, 1); }
};

class Button final : public Component {
    FG_COMPONENT(Button)
public:
    bool interactable = true;
    /// Operations called on a click, in order, before the listeners.
    std::vector<UiBinding> onClick;

    void addBinding(Component* target, std::string op, Value arg = {});
    /// A C++ listener; with an `owner` it is dropped once the owner is destroyed.
    void addListener(std::function<void()> fn, Component* owner = nullptr);
    /// Runs the click: every binding, then every listener. Errors go to the log.
    void invokeClick();

private:
    struct Listener {
        std::function<void()> fn;
        Ref<Component> owner;
        bool owned = false;
    };
    std::vector<Listener> listeners_;
};

/// A horizontal slider, its value set from where the pointer is along its rectangle. It is
/// drawn over its object's image (the track) as a fill from the left edge up to the value,
/// with a handle at the fill's end while it can be dragged.
class Slider final : public Component {
    FG_COMPONENT(Slider)
public:
    Color fillColor{1, 0.85f, 0.25f, 1};
    Color handleColor = Color::white();
    float value = 0;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    /// Called with the new value on every change (see callBinding()).
    std::vector<UiBinding> onValueChanged;

    /// Clamps to min .. max (rounded with wholeNumbers); notifies when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    /// The value as a fraction of min .. max; 0 when the range is empty.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void addBinding(Component* target, std::string op, Value arg = {});
    void addListener(std::function<void(float)> fn, Component* owner = nullptr);

private:
    float clamped(float v) const;
    struct Listener {
        std::function<void(float)> fn;
        Ref<Component> owner;
        bool owned = false;
    };
    std::vector<Listener> listeners_;
};

/// Pointer-down, drag and pointer-up entries of an element, each a C++ listener that gets
/// the pointer event, or a registered operation called as a button would call it.
class EventTrigger final : public Component {
    FG_COMPONENT(EventTrigger)
public:
    struct Entry {
        PointerEventType type = PointerEventType::PointerDown;
        std::function<void(const PointerEvent&)> listener;
        Ref<Component> owner;  // listeners of a destroyed owner are skipped
        bool owned = false;
        UiBinding binding;  // used when there is no listener
    };
    std::vector<Entry> entries;

    void addListener(PointerEventType type, std::function<void(const PointerEvent&)> fn,
                     Component* owner = nullptr);
    void addBinding(PointerEventType type, Component* target, std::string op, Value arg = {});
    /// Runs the entries of `type`, in order.
    void dispatch(PointerEventType type, const PointerEvent& event);
};

/// `component` as a T when it is one and live, else nullptr. T is one of the final classes
/// of the UI (a canvas, an element's parts, a focus start), so a look at the class table
/// tells: the paths that visit every element afford it where a cast would cost them more
/// than the rest of their work.
template <class T>
T* uiPart(Component* component) {
    static_assert(std::is_final_v<T>, "only a class without subclasses is told by its table");
    static const ClassInfo* const info = &T::staticClassInfo();
    return &component->classInfo() == info && component->alive() ? static_cast<T*>(component)
                                                                 : nullptr;
}
template <class T>
const T* uiPart(const Component* component) {
    return uiPart<T>(const_cast<Component*>(component));
}
/// The first live T on `object`, as getComponent<T>() finds it.
template <class T>
T* firstUiPart(const GameObject& object) {
    for (const ComponentPtr& c : object.components()) {
        if (T* p = uiPart<T>(c.get())) {
            return p;
        }
    }
    return nullptr;
}

/// An element as drawn in this frame.
struct UiElement {
    GameObject* object = nullptr;
    Rect rect;  // screen pixels
    const Canvas* canvas = nullptr;
    /// Degrees about the screen normal, counter-clockwise positive: the element's local z
    /// rotation plus its UI ancestors' (each turning about its own pivot).
    float rotation = 0;
};

/// A full-screen picture drawn in the gui pass of this frame.
struct FullScreenDraw {
    Sprite sprite;
    Color color = Color::white();
};

class UiSystem {
public:
    UiSystem(World& world, Input& input);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// Step 2 of the frame, after Input::beginFrame(): drops last frame's full-screen
    /// pictures, routes this frame's pointer events and key-driven presses, then lets the
    /// keyboard focus act on this frame's keys.
    void beginFrame();

    /// The keyboard and pad focus of the menus (see UiFocus.h). Reading where it is may
    /// settle it anew (that changes nothing of the scene), so a renderer holding the UI as
    /// const reads it too.
    UiFocus& focus() const { return *focus_; }

    // --- the components the system keeps track of ---------------------------------------
    /// The engine reports every component made in its world, and the freeing of destroyed
    /// ones: the system keeps its own list of the canvases, focus starts and key shortcuts,
    /// so a layout or a key looks at those and not at every component of the world.
    void componentMade(Component& component);
    /// Drops destroyed components from the lists; called before they are freed.
    void forgetDestroyed();
    /// Drops every entry (the world is going).
    void forgetAll();

    // --- layout and hit testing --------------------------------------------------------
    /// While one is held the UI is laid out at most once: elements(), laidOut(), raycast(),
    /// reachable() and the focus all read the same layout. Hold one only over code that
    /// changes nothing in the UI, such as a renderer reading it. The routing of a frame's
    /// input holds one too, and lets go of it around every call into the game (a click, a
    /// slider's listeners), so a panel a click opens is laid out afresh.
    class LayoutHold {
    public:
        explicit LayoutHold(const UiSystem& ui);
        ~LayoutHold();
        LayoutHold(const LayoutHold&) = delete;
        LayoutHold& operator=(const LayoutHold&) = delete;

    private:
        const UiSystem& ui_;
    };
    /// Every element of every active canvas, in drawing order (back to front).
    std::vector<UiElement> elements() const;
    /// The same without a copy, for readers under a LayoutHold; it stays valid while the
    /// hold does.
    const std::vector<UiElement>& laidOut() const;
    /// The element's rectangle in screen pixels (also for inactive ones); empty when the
    /// object is on no canvas.
    Rect screenRect(const GameObject& object) const;
    /// The topmost element at `screenPoint` that takes taps, or nullptr.
    GameObject* raycast(Vec2 screenPoint) const;
    /// The object a press at `screenPoint` goes to, or nullptr (also when a view above
    /// the canvases takes it).
    GameObject* pressTargetAt(Vec2 screenPoint) const;
    /// Whether a tap in the middle of the element would reach it: it is shown, on the
    /// screen, and nothing drawn above it (another element, an ad) takes the tap there.
    bool reachable(const GameObject& object) const;

    /// Names the view above the canvases at a screen point, or empty for none.
    using OverlayHitTest = std::function<std::string(Vec2 screenPoint)>;
    /// Views that a platform service draws above every canvas (ads) and that take the taps
    /// landing on them. Replaces an earlier test; an empty function removes it.
    void setOverlayHitTest(OverlayHitTest test) { overlayHitTest_ = std::move(test); }
    /// The name of the view above the canvases at `screenPoint`, or empty.
    std::string overlayAt(Vec2 screenPoint) const;

    // --- automation --------------------------------------------------------------------
    /// Taps the middle of a button through the pointer path: the press lands in the next
    /// frame, the release and the click one frame later. False, with the reason in
    /// `whyNot`, when the object or an ancestor is inactive, it has no Button, the button
    /// is not interactable, it is off the screen or something else (an element or an ad
    /// above the canvases) takes the tap there.
    bool click(GameObject& object, std::string* whyNot = nullptr);
    /// The text an element shows: its own Text, else the first in its descendants.
    const Text* findText(const GameObject& object) const;
    /// Whether the element's Button or Slider is enabled and interactable.
    bool isInteractable(const GameObject& object) const;

    // --- the gui pass ------------------------------------------------------------------
    /// Draws `sprite` over the whole screen in this frame's gui pass.
    void drawFullScreen(const Sprite& sprite, Color color = Color::white());
    const std::vector<FullScreenDraw>& fullScreenDraws() const { return fullScreen_; }

    Input& input() { return input_; }

private:
    struct Press {
        Ref<GameObject> target;
        std::vector<Ref<Component>> armedButtons;  // interactable when pressed
        std::vector<Ref<Component>> sliders;
        Vec2 pressPosition;
        Vec2 lastPosition;
        bool virtualPress = false;
    };

    /// Lets go of the layout for a call into the game, which may change anything: nothing
    /// is read from a layout made before the call, during it or after it.
    class GameCall {
    public:
        explicit GameCall(const UiSystem& ui);
        ~GameCall();
        GameCall(const GameCall&) = delete;
        GameCall& operator=(const GameCall&) = delete;

    private:
        const UiSystem& ui_;
        int holds_;
    };

    /// The canvases that start a tree, by sort order (then the active scene's first, each
    /// scene in creation order), into `out`.
    void rootCanvases(std::vector<const Canvas*>& out) const;
    void layOut(std::vector<UiElement>& out) const;
    void collect(GameObject& object, const LaidOut& layout, const Canvas& canvas, float rotation,
                 std::vector<UiElement>& out) const;
    LaidOut layoutOf(const GameObject& object, const LaidOut& parent) const;
    LaidOut canvasLayout(const Canvas& canvas) const;
    /// The layout of `object`, from its root canvas `root` down.
    LaidOut layoutDown(const GameObject& object, const Canvas& root) const;
    const Canvas* rootCanvasOf(const GameObject& object) const;
    static bool takesTaps(const GameObject& object);
    static bool handlesPointer(const GameObject& object);
    static GameObject* handlerFor(GameObject* hit);

    friend class UiFocus;
    void pointerDown(int id, Vec2 position, GameObject* target, bool virtualPress);
    void pointerMove(int id, Vec2 position);
    void pointerUp(int id, Vec2 position);
    /// Lifts a key-driven press where it last was.
    void releaseVirtual(int id);
    void slide(const Press& press, GameObject& target, Vec2 position) const;

    World& world_;
    Input& input_;
    // Every Canvas, FocusStart and KeyShortcut of the world, live or not, in creation order.
    std::vector<Canvas*> canvases_;
    std::vector<FocusStart*> focusStarts_;
    std::vector<KeyShortcut*> shortcuts_;
    // The layout the readers under a hold share; valid only while one is held.
    mutable std::vector<UiElement> layout_;
    mutable std::vector<const Canvas*> roots_;
    mutable int holds_ = 0;
    mutable bool layoutValid_ = false;
    std::map<int, Press> presses_;
    std::vector<FullScreenDraw> fullScreen_;
    OverlayHitTest overlayHitTest_;
    std::unique_ptr<UiFocus> focus_;
};

}  // namespace fg
