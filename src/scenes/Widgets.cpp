/*
 * Builds the screens' widgets as game objects with UI components. The builders stack: rect makes a
 * named child with an anchored rectangle, image, label, card and button add their components to
 * one, and title and picture refine a label and an image. Colours, rounding and shadows come
 * mostly from the shared style constants, so screens match. A button's caption and proportions
 * decide whether it shows an icon, text or both, through the two lookup functions at the top.
 * Child names matter: addIcon finds a button's caption by the name "Text".
 */
#include "scenes/Widgets.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiTransition.h"
#include "scenes/Icons.h"
#include "scenes/UiStyle.h"

namespace fg::ui {

namespace {

/// The icon the style gives a button of a known caption, so the same action looks the same
/// on every screen.
std::optional<Sprite> iconFor(const std::string& caption) {
    std::string c;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    for (char ch : caption) {
        c += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    struct Known {
        const char* caption;
        scenes::Icon icon;
    };
    static const Known known[] = {
        {"BACK", scenes::Icon::Back},          {"SOUND ON", scenes::Icon::SoundOn},
        {"SOUND OFF", scenes::Icon::SoundOff}, {"MENU", scenes::Icon::Home},
        {"MAIN MENU", scenes::Icon::Home},     {"HOME", scenes::Icon::Home},
        {"RESTART", scenes::Icon::Restart},    {"AGAIN", scenes::Icon::Restart},
        {"TRY AGAIN", scenes::Icon::Restart},  {"RETRY", scenes::Icon::Restart},
        {"NEXT", scenes::Icon::Next},          {"LIGHTS", scenes::Icon::Lights},
        {"HORN", scenes::Icon::Horn},          {"RESUME", scenes::Icon::Next},
    };
    // The whole caption must match once upper-cased: "Try again" gets the restart icon, "Back to
    // menu" gets none.
    for (const Known& k : known) {
        if (c == k.caption) {
            return scenes::icon(k.icon);
        }
    }
    return std::nullopt;
}

/// The icon that stands for a short caption on a square button (a pause button's "II").
std::optional<Sprite> iconInsteadOf(const std::string& caption) {
    // Unlike iconFor, these comparisons are case-sensitive: "Set" stays text.
    if (caption == "II") {
        return scenes::icon(scenes::Icon::Pause);
    }
    if (caption == "SET") {
        return scenes::icon(scenes::Icon::Settings);
    }
    if (caption == "ON") {
        return scenes::icon(scenes::Icon::SoundOn);
    }
    if (caption == "OFF") {
        return scenes::icon(scenes::Icon::SoundOff);
    }
    // The arrows that page through tractors, levels and bicycles.
    if (caption == "<") {
        return scenes::icon(scenes::Icon::Left);
    }
    if (caption == ">") {
        return scenes::icon(scenes::Icon::Right);
    }
    return std::nullopt;
}

}  // namespace

GameObject* canvas(Scene& scene, const std::string& name, int sortOrder) {
    GameObject* o = scene.createObject(name);
    o->addComponent<Canvas>()->sortOrder = sortOrder;
    return o;
}

GameObject* rect(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* o = parent->scene().createObject(name, parent);
    o->addComponent<RectTransform>()->anchorAt(anchor, pos, size);
    return o;
}

// A fully transparent background gets no Image at all, so the panel then only groups and fades its
// children.
GameObject* panel(GameObject* parent, const std::string& name, Color background) {
    GameObject* o = parent->scene().createObject(name, parent);
    o->addComponent<RectTransform>()->stretch();
    if (background.a > 0) {
        auto* img = o->addComponent<Image>();
        img->color = background;
    }
    auto* t = o->addComponent<UiTransition>();
    t->startZoom = 1;  // a whole screen only fades in
    return o;
}

GameObject* card(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                 Color colour) {
    GameObject* o = rect(parent, name, anchor, pos, size);
    auto* img = o->addComponent<Image>();
    img->color = colour;
    img->cornerRadius = style::kCardRadius;
    img->gradient = 0.15f;
    img->outlineColor = style::kCardRim;
    img->outlineWidth = style::kRim;
    img->shadow = style::kCardShadow;
    // The transition keeps its default zoom here, unlike the one in panel.
    o->addComponent<UiTransition>();
    return o;
}

// Set the image's colour before calling this: the rim is computed from it once and doesn't follow
// later changes.
void roundOff(Image* image, float radius, bool shadow) {
    image->cornerRadius = radius;
    image->gradient = style::kGradient * 0.5f;
    image->outlineColor = style::rimOf(image->color);
    // rimOf returns an opaque colour, so the image's own alpha is copied over; otherwise a
    // see-through image would get a solid rim.
    image->outlineColor.a = image->color.a;
    image->outlineWidth = style::kRim;
    image->shadow = shadow ? style::kButtonShadow : 0;
}

Image* image(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
             Color color) {
    GameObject* o = rect(parent, name, anchor, pos, size);
    auto* img = o->addComponent<Image>();
    img->color = color;
    return img;
}

Text* label(GameObject* parent, const std::string& name, const std::string& text, Vec2 anchor,
            Vec2 pos, Vec2 size, int fontSize, Color color) {
    GameObject* o = rect(parent, name, anchor, pos, size);
    auto* t = o->addComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    return t;
}

Text* title(GameObject* parent, const std::string& name, const std::string& text, Vec2 anchor,
            Vec2 pos, Vec2 size, int fontSize, Color color) {
    Text* t = label(parent, name, text, anchor, pos, size, fontSize, color);
    t->outlineColor = Color(0.18f, 0.09f, 0.02f, 0.9f);
    // Outline and shadow grow with the font but have a floor so small titles keep them: size 40
    // gives an outline of 2, size 20 would give 1 and is raised to 1.5.
    t->outlineWidth = std::max(1.5f, static_cast<float>(fontSize) * 0.05f);
    t->shadowColor = style::kTextShadow;
    t->shadowOffset = {0, -std::max(2.0f, static_cast<float>(fontSize) * 0.07f)};
    return t;
}

Button* button(GameObject* parent, const std::string& name, const std::string& caption, Vec2 anchor,
               Vec2 pos, Vec2 size, Component* target, const std::string& op, Value arg,
               Color background) {
    GameObject* o = rect(parent, name, anchor, pos, size);
    auto* img = o->addComponent<Image>();
    img->color = background;
    // Low buttons get a smaller radius so the corners keep their proportion: a height of 40 gives
    // 12, while from about 54 up the style's 16 applies.
    img->cornerRadius = std::min(style::kButtonRadius, size.y * 0.3f);
    img->gradient = style::kGradient;
    img->outlineColor = style::rimOf(background);
    img->outlineWidth = style::kRim;
    img->shadow = style::kButtonShadow;
    auto* b = o->addComponent<Button>();
    // A null target leaves the button without a binding, and op and arg go unused.
    if (target) {
        b->addBinding(target, op, std::move(arg));
    }
    // The icon replaces the caption only on a roughly square button. "II" at 80 by 80 becomes a
    // pause icon of side 52.8; at 200 by 80 it stays text.
    if (auto icon = iconInsteadOf(caption); icon && size.x < size.y * 1.5f) {
        const float side = std::min(size.x, size.y) * 0.66f;
        picture(o, "Icon", *icon, kCentre, {0, 0}, {side, side}, style::kText);
    } else if (!caption.empty()) {
        GameObject* c = o->scene().createObject("Text", o);
        c->addComponent<RectTransform>()->stretch();
        auto* t = c->addComponent<Text>();
        t->text = caption;
        // Text takes 45% of the height, up to 40: a height of 80 gives 36, a height of 100 is
        // capped at 40.
        t->fontSize = static_cast<int>(std::min(size.y * 0.45f, 40.0f));
        t->color = style::kText;
        t->shadowColor = style::kTextShadow;
        t->shadowOffset = {0, -2};
        // An icon beside the caption needs a wide button: "Back" gets one at 240 by 100 but not at
        // 200 by 100. This must come after the "Text" child is made, because addIcon shifts that
        // child to make room.
        if (auto icon = iconFor(caption); icon && size.x >= size.y * 2.2f) {
            addIcon(b, *icon);
        }
    }
    return b;
}

Image* picture(GameObject* parent, const std::string& name, const Sprite& sprite, Vec2 anchor,
               Vec2 pos, Vec2 size, Color tint) {
    Image* img = image(parent, name, anchor, pos, size, tint);
    img->sprite = sprite;
    img->raycastTarget = false;  // taps go to what the picture is on
    return img;
}

Button* iconButton(GameObject* parent, const std::string& name, const Sprite& icon, Vec2 anchor,
                   Vec2 pos, Vec2 size, Component* target, const std::string& op, Value arg,
                   Color background) {
    // The empty caption makes button add neither text nor an icon of its own, so the picture below
    // is the only child.
    Button* b = button(parent, name, "", anchor, pos, size, target, op, std::move(arg), background);
    const float side = std::min(size.x, size.y) * 0.66f;
    picture(b->gameObject(), "Icon", icon, kCentre, {0, 0}, {side, side}, style::kText);
    return b;
}

void addIcon(Button* button, const Sprite& icon) {
    GameObject* o = button->gameObject();
    auto* rt = o->getComponent<RectTransform>();
    // The icon is sized from sizeDelta, so the button needs its size set already, as rect does.
    const Vec2 size = rt->sizeDelta;
    const float side = size.y * 0.56f;
    // The pivot moves to the middle of the icon's left edge, so the position gives the gap before
    // it. At a height of 100 the icon starts 25 in and is 56 wide.
    picture(o, "Icon", icon, kLeft, {size.y * 0.25f, 0}, {side, side}, style::kText)
        ->gameObject()
        ->getComponent<RectTransform>()
        ->pivot = {0, 0.5f};
    if (GameObject* caption = o->findChild("Text")) {
        caption->getComponent<RectTransform>()->stretch();
        auto* crt = caption->getComponent<RectTransform>();
        // Moving the caption right by half the icon's width, 28 in that example, keeps it clear of
        // the icon. The shift is set from scratch after stretch, not added to an earlier one, so
        // it doesn't build up over repeated calls.
        crt->anchoredPosition = {side * 0.5f, 0};
    }
}

}  // namespace fg::ui
