#pragma once
#include "platform/core/Component.h"

namespace fg {

/// What both race opponents do: reaching the finish first marks the race as lost for the
/// player ("alreadyFailed" = 100).
class RaceOpponent : public Component {
public:
    /// The scene object with the race session (kept for the scene's wiring; not used).
    Ref<GameObject> script;

    void onTriggerEnter(Collider& other) override;

    template <class T>
    static void reflectOpponent(ClassBuilder<T>& b) {
        b.template field<Ref<GameObject>>("script", &RaceOpponent::script);
    }
};

}  // namespace fg
