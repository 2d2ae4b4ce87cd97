#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace fg {

/// Keys that press the button on this object wherever the focus is, as the pad's Start
/// presses a pause button: the press lands when a key goes down and the click when it goes
/// up, while the player could tap the button (it is shown, interactable and uncovered).
class KeyShortcut final : public Component {
    FG_COMPONENT(KeyShortcut)
public:
    std::vector<std::string> keys;
};

}  // namespace fg
