#pragma once
#include "platform/core/Component.h"

namespace fg {

/// Counts 81 frame waits after its object first becomes active, then loads the main menu
/// (build index 1) synchronously, however long the frames take.
class nxtlvl : public Component {
    FG_COMPONENT(nxtlvl)
public:
    int counter = 0;
    void onEnable() override;

private:
    Routine countFrames();
    bool armed_ = false;
};

}  // namespace fg
