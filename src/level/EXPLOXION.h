#pragma once
#include "platform/core/Component.h"

namespace fg {

class Rigidbody;

/// A prop that blows upwards, once, when the vehicle is wrecked.
class EXPLOXION : public Component {
    FG_COMPONENT(EXPLOXION)
public:
    bool ONETIMED = false;
    Ref<Rigidbody> m_Rigidbody;
    float m_Thrust = 10;  // upward impulse

    void start() override;
    void update() override;
};

}  // namespace fg
