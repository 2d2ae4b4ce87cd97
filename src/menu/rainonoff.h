#pragma once
#include "platform/core/Component.h"

namespace fg {

/// A rain cycle in every mode: on for 20 s, off for 5 s, over and over.
class rainonoff : public Component {
    FG_COMPONENT(rainonoff)
public:
    static constexpr float kOnSeconds = 20;
    static constexpr float kOffSeconds = 5;

    Ref<GameObject> rainobjectz;

    void start() override;
    // Timed calls of the cycle.
    void roff();
    void ronn();
};

}  // namespace fg
