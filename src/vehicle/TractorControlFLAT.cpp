/*
 * Registers the shared drive's fields and adds onTest, which loads a fixed scene.
 */
#include "vehicle/TractorControlFLAT.h"

#include "platform/engine/Engine.h"

namespace fg {

FG_REFLECT(TractorControlFLAT, b) {
    FlatDriveControl::reflectDrive(b);
    b.op("onTest", &TractorControlFLAT::onTest);
}

void TractorControlFLAT::onTest() {
    engine().loadScene("Level 3");
}

}  // namespace fg
