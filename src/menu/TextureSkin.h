#pragma once
// What the skin components share: a list of textures of which element k is put into a
// material for choice k, and the twenty steps "one" .. "twenty" that apply elements 0 to 19.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Component.h"

namespace fg {

class MeshRenderer;
class Texture2D;

class TextureSkin : public Component {
public:
    static constexpr int kSteps = 20;
    /// The names of the steps, in the order of the textures they apply.
    static constexpr const char* kStepNames[kSteps] = {
        "one",     "two",     "three",     "four",     "five",    "six",      "seven",
        "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen", "forteen",
        "fifteen", "sixteen", "seventeen", "eighteen", "ninteen", "twenty"};

    std::vector<std::shared_ptr<Texture2D>> textures;

    /// Puts element k into this variant's material; a missing element changes nothing.
    virtual void applyTexture(int k);

    template <int K>
    void stepEntry() {
        applyTexture(K);
    }
    /// Registers the twenty steps on a variant's class table.
    template <class T>
    static void describeSteps(ClassBuilder<T>& b) {
        describeSteps(b, std::make_index_sequence<kSteps>{});
    }

protected:
    TextureSkin() = default;
    /// Element k of the list, or nullptr when the list is shorter.
    std::shared_ptr<Texture2D> textureAt(int k) const;
    /// Fetches the renderer of the component's own object.
    void fetchRenderer();

    Ref<MeshRenderer> renderer;

private:
    template <class T, size_t... I>
    static void describeSteps(ClassBuilder<T>& b, std::index_sequence<I...>) {
        (b.op(kStepNames[I], &TextureSkin::stepEntry<static_cast<int>(I)>), ...);
    }
};

}  // namespace fg
