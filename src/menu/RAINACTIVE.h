#pragma once
#include "platform/core/Component.h"

namespace fg {

/// The weather of the snow mode: the effect shows for 5 s and hides for 10 s, over and
/// over; in the other modes it stays hidden.
class RAINACTIVE : public Component {
    FG_COMPONENT(RAINACTIVE)
public:
    static constexpr float kOnSeconds = 5;
    static constexpr float kOffSeconds = 10;

    Ref<GameObject> RAINGO;

    void start() override;
    // Timed calls of the cycle; each ends it once the mode is no longer snow.
    void rout();
    void rin();

private:
    bool snow() const;
};

}  // namespace fg
