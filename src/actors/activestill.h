#pragma once
#include "platform/core/Component.h"

namespace fg {

/// Switches the civilian groups (children 0 to 13 of civilianactive) by level number: a
/// start set on even levels, and the arrival group when the vehicle parks or the level is
/// won.
class activestill : public Component {
    FG_COMPONENT(activestill)
public:
    Ref<GameObject> civilianactive;
    bool onetime2 = false;
    bool onetime = false;
    bool onetime3 = false;
    void update() override;

    /// Child shown at the start of level L, or -1.
    static int startChild(int L);
    /// Child shown when the vehicle parks or level L is won, or -1.
    static int arrivalChild(int L);

private:
    void activate(int child);
};

}  // namespace fg
