#pragma once
#include "platform/core/Component.h"

namespace fg {

/// The start-up screen: the privacy notice until it has been accepted once ("newpp"), then
/// the splash, whose loader goes on to the main menu.
class splashscene : public Component {
    FG_COMPONENT(splashscene)
public:
    Ref<GameObject> splashload;
    Ref<GameObject> privacyloadgo;

    void start() override;
    void accept_policy();
    void declined_policy();
};

}  // namespace fg
