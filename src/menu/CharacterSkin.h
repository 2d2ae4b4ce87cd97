#pragma once
#include "menu/TractorSkin.h"

namespace fg {

/// A tractor skin on a model with several material slots: the texture goes into the
/// renderer's own material copies of the first slots of `myCharacter`.
class CharacterSkin : public TractorSkin {
public:
    Ref<GameObject> myCharacter;

    void applyTexture(int k) override;
    int slotCount() const { return slots_; }

    template <class T>
    static void describe(ClassBuilder<T>& b) {
        b.template field<Ref<GameObject>>("myCharacter", &T::myCharacter);
        describeSteps(b);
    }

protected:
    explicit CharacterSkin(int slots) : slots_(slots) {}

private:
    int slots_;
};

}  // namespace fg
