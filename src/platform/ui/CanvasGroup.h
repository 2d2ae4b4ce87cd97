#pragma once
#include "platform/core/Component.h"

namespace fg {

/// Fades and zooms the drawing of a UI element and everything under it: the alpha of
/// every image and text multiplied by `alpha`, all of it drawn `zoom` times its size about
/// the middle of the element. Only the drawing changes; taps land where the layout says.
class CanvasGroup : public Component {
    FG_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    float zoom = 1;
};

}  // namespace fg
