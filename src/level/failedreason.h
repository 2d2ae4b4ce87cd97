#pragma once
#include "platform/core/Component.h"

namespace fg {

class Text;

/// The failed panel's label that says why the level failed.
class failedreason : public Component {
    FG_COMPONENT(failedreason)
public:
    Ref<Text> lvls;
    bool onetime = true;
    void start() override;
    void update() override;
};

}  // namespace fg
