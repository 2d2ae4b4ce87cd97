#pragma once
#include "menu/TextureSkin.h"

namespace fg {

/// The farm level's tractor wears the paint of the tractor chosen in the garage: when the
/// level scene starts, texture "carselectednow" (0 to 19) goes on its own body material.
/// Values out of range change nothing.
class ChosenTractorSkin : public TextureSkin {
    FG_COMPONENT(ChosenTractorSkin)
public:
    void start() override;
};

}  // namespace fg
