#pragma once
// The lives panel of the main menus: the number of lives and the time to the next one, the
// out-of-lives notice, the buttons that use, add and fill lives or earn one with a video,
// and the alert that fades out after the lives ran out or filled up; and the small lives
// counter that opens it.

#include "platform/core/Math.h"

namespace fg {

class GameObject;

namespace scenes {

struct LivesPanel {
    /// Always shown, no picture of its own: it carries the panel's controller, which
    /// follows the lives while the panel is closed too.
    GameObject* root = nullptr;
    /// The panel a player opens and closes.
    GameObject* window = nullptr;
};

/// Builds the lives panel, closed, above what `canvas` holds so far. The card sits on the
/// right half of the screen, clear of the medium rectangle and the banners of the menus.
LivesPanel buildLivesPanel(GameObject* canvas);

/// The lives counter (a heart with the count, and the time to the next life) as a button
/// at `anchor` + `pos` of `parent`; a tap opens `window`.
GameObject* buildLivesCounter(GameObject* parent, Vec2 anchor, Vec2 pos, GameObject* window);

/// Makes a tap on `button` (an object with a Button) show `shown` and hide `hidden`, with
/// the click; either may be null.
void switchOnClick(GameObject* button, GameObject* shown, GameObject* hidden);

}  // namespace scenes
}  // namespace fg
