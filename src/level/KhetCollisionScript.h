#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace fg {

class ParticleSystem;

/// The implement's dust: its 13 emitters stay quiet until the implement first crosses the
/// field's border ("khetBorder"), then blow for the rest of the level.
class KhetCollisionScript : public Component {
    FG_COMPONENT(KhetCollisionScript)
public:
    static constexpr int kEmitters = 13;

    std::vector<Ref<ParticleSystem>> dust;

    void start() override;
    void onTriggerEnter(Collider& other) override;

private:
    void setEmission(bool on);
};

}  // namespace fg
