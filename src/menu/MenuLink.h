#pragma once
#include <string>

#include "platform/core/Component.h"

namespace fg {

/// A menu button that leads to another menu scene: the click sound, then `scene` loads in
/// the background. The main menu's button to the task levels carries one, and so does the
/// task menu's button back.
class MenuLink : public Component {
    FG_COMPONENT(MenuLink)
public:
    std::string scene;

    void open();
};

}  // namespace fg
