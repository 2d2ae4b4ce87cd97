#pragma once
// Small reusable pieces of the game's screens: canvases, panels, labels, pictures and
// buttons, laid out at the 1280 x 720 reference resolution.

#include <string>

#include "platform/core/Math.h"
#include "platform/core/Value.h"

namespace fg {

class Button;
class Component;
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
/// A full-screen panel with a background colour (alpha 0: no background).
GameObject* panel(GameObject* parent, const std::string& name, Color background);
/// A picture of a plain colour.
Image* image(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
             Color color);
/// A text label.
Text* label(GameObject* parent, const std::string& name, const std::string& text, Vec2 anchor,
            Vec2 pos, Vec2 size, int fontSize = 28, Color color = Color::white());
/// A button with a coloured background and a centred caption, calling the registered
/// operation `op` of `target` (with `arg` when given) when clicked.
Button* button(GameObject* parent, const std::string& name, const std::string& caption, Vec2 anchor,
               Vec2 pos, Vec2 size, Component* target, const std::string& op, Value arg = {},
               Color background = Color(0.2f, 0.45f, 0.2f, 1));

}  // namespace ui
}  // namespace fg
