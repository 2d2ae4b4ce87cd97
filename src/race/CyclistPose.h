#pragma once
#include "platform/core/Component.h"

namespace fg {

/// Keeps a seated rider on the bicycle: each foot on its pedal as the crank goes round (hip
/// and knee bent to reach it) and each hand on its grip as the bar turns. `figure` is the
/// rider built with its limbs "ArmL", "ArmR", "LegL" and "LegR" (each leg with its "Shin");
/// the four targets are points on the bicycle that move with it.
class CyclistPose : public Component {
    FG_COMPONENT(CyclistPose)
public:
    Ref<GameObject> figure;
    Ref<GameObject> pedalLeft;
    Ref<GameObject> pedalRight;
    Ref<GameObject> gripLeft;
    Ref<GameObject> gripRight;
    /// The figure's limbs, unscaled: hip to knee, knee to sole, shoulder to palm.
    float thigh = 0.42f;
    float shin = 0.41f;
    float arm = 0.57f;

    void start() override;
    void lateUpdate() override;
    /// Poses the limbs now (the bicycle builders call it once so a still picture has it).
    void pose();
};

}  // namespace fg
