#pragma once
#include "menu/TextureSkin.h"

namespace fg {

class Engine;

/// The tractor skins: every frame, in the main menu the tractor on show ("carselected"),
/// in a scene named "GameFinal" the tractor chosen for play ("carselectednow"); tractor
/// index k shows texture k. Other scenes and values out of 0 to 19 change nothing.
class TractorSkin : public TextureSkin {
public:
    void update() override;

    /// The tractor whose texture the active scene asks for, or -1 for none.
    static int tractorChoice(Engine& engine);

protected:
    TractorSkin() = default;
};

}  // namespace fg
