#pragma once
#include "actors/WalkingCivilian.h"

namespace fg {

/// The demo's civilian: sets off on her own five seconds after she appears, whatever the
/// vehicle does, and on arrival gives her place to `othergm`. She never wins a level.
class CivilianFemaleDEMO : public WalkingCivilian {
    FG_COMPONENT(CivilianFemaleDEMO)
public:
    static constexpr CivilianGait kGait{"idle", "walk", 2.5f, 0.5f};
    /// Seconds from start until she walks.
    static constexpr float kWaitSeconds = 5;

    Ref<GameObject> othergm;
    bool demoone = false;

    CivilianFemaleDEMO() : WalkingCivilian(kGait) {}

    void start() override;
    /// Timed call kWaitSeconds after start: she may walk.
    void demoonetrue();

protected:
    bool mayWalk() const override { return demoone; }
    void arrive() override;
};

}  // namespace fg
