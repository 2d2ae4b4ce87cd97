#pragma once
#include "platform/core/Component.h"

namespace fg {

class Text;

/// The cash label: "CASH :" and the player's cash, refreshed every frame.
class totalCash : public Component {
    FG_COMPONENT(totalCash)
public:
    Ref<Text> cashtotal;

    void update() override;
};

}  // namespace fg
