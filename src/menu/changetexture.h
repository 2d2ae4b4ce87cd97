#pragma once
#include "menu/TractorSkin.h"

namespace fg {

/// The tractor body's skin: the texture goes into the shared body material, so the
/// tractor of the level scenes that shares it keeps the last one shown.
class changetexture : public TractorSkin {
    FG_COMPONENT(changetexture)
public:
    void start() override;
};

}  // namespace fg
