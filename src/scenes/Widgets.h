#pragma once
// Small reusable pieces of the game's screens: canvases, panels, labels, pictures and
// buttons, laid out at the 1280 x 720 reference resolution.

#include <string>

#include "platform/core/Math.h"
#include "platform/core/Value.h"

namespace fg {

class Button;
class Component;
struct Sprite;
class GameObject;
class Image;
class Scene;
class Text;

namespace ui {

/// Anchors of a parent rectangle, as (x, y) fractions from the bottom-left.
inline constexpr Vec2 kCentre{0.5f, 0.5f};
inline constexpr Vec2 kTop{0.5f, 1.0f};
inline constexpr Vec2 kBottom{0.5f, 0.0f};
inline constexpr Vec2 kLeft{0.0f, 0.5f};
inline constexpr Vec2 kRight{1.0f, 0.5f};
inline constexpr Vec2 kTopLeft{0.0f, 1.0f};
inline constexpr Vec2 kTopRight{1.0f, 1.0f};
inline constexpr Vec2 kBottomLeft{0.0f, 0.0f};
inline constexpr Vec2 kBottomRight{1.0f, 0.0f};

/// An overlay canvas at the root of the scene.
GameObject* canvas(Scene& scene, const std::string& name, int sortOrder = 0);
/// A rectangle of `size` whose pivot sits at `anchor` of the parent, moved by `pos`.
GameObject* rect(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size);
/// A full-screen panel with a background colour (alpha 0: no background); it opens with a
/// short fade.
GameObject* panel(GameObject* parent, const std::string& name, Color background);
/// A card a dialog sits on: rounded, with a rim and a shadow, opening with a short grow.
GameObject* card(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                 Color colour = Color(0.12f, 0.16f, 0.12f, 0.96f));
/// Gives an image the look of a rounded piece of the interface: corners of `radius`, light
/// from above, a rim and, with `shadow`, a shadow under it.
void roundOff(Image* image, float radius, bool shadow = false);
/// A picture of a plain colour.
Image* image(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
             Color color);
/// A text label.
Text* label(GameObject* parent, const std::string& name, const std::string& text, Vec2 anchor,
            Vec2 pos, Vec2 size, int fontSize = 28, Color color = Color::white());
/// A title: a label drawn with a dark rim round its letters and a shadow under them.
Text* title(GameObject* parent, const std::string& name, const std::string& text, Vec2 anchor,
            Vec2 pos, Vec2 size, int fontSize = 48, Color color = Color(1, 0.78f, 0.22f, 1));
/// A button with a coloured background and a centred caption, calling the registered
/// operation `op` of `target` (with `arg` when given) when clicked. It has the game's
/// button look: rounded, lit from above with a rim and a shadow, sinking while held.
Button* button(GameObject* parent, const std::string& name, const std::string& caption, Vec2 anchor,
               Vec2 pos, Vec2 size, Component* target, const std::string& op, Value arg = {},
               Color background = Color(0.2f, 0.45f, 0.2f, 1));

/// A picture (an icon, a logo) of `size` at `anchor` + `pos` of `parent`, tinted `tint`.
Image* picture(GameObject* parent, const std::string& name, const Sprite& sprite, Vec2 anchor,
               Vec2 pos, Vec2 size, Color tint = Color::white());
/// A button showing an icon instead of a caption.
Button* iconButton(GameObject* parent, const std::string& name, const Sprite& icon, Vec2 anchor,
                   Vec2 pos, Vec2 size, Component* target, const std::string& op, Value arg = {},
                   Color background = Color(0.2f, 0.45f, 0.2f, 1));
/// Puts `icon` at the left end of a button, its caption moved to the right of it.
void addIcon(Button* button, const Sprite& icon);

}  // namespace ui
}  // namespace fg
