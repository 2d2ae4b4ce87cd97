#pragma once
#include "platform/core/Component.h"

namespace fg {

/// A hint that hides as soon as it becomes active, shows 2 s later and hides for good 3 s
/// after that: visible from second 2 to second 5.
class onstarttt : public Component {
    FG_COMPONENT(onstarttt)
public:
    void onEnable() override;
    void showHint();
    void hideHint();

private:
    bool armed_ = false;
};

}  // namespace fg
