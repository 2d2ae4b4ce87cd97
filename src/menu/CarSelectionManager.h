#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace fg {

/// A second showroom where the player picks one of three colours of a vehicle; the choice
/// is written to "car" on the way back to the main menu.
class CarSelectionManager : public Component {
    FG_COMPONENT(CarSelectionManager)
public:
    std::vector<Ref<GameObject>> pos;  // markers of the blue, the white and the red vehicle
    int posint = 0;
    bool onetime = false;

    void start() override;

    void nextv();
    void previousv();
    void CarslectionBtn();
    void SelectionBack();
};

}  // namespace fg
