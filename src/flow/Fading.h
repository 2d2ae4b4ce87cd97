#pragma once
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace fg {

class Image;

/// The full-screen fader: an overlay image whose alpha runs from opaque to clear (fade in)
/// or from clear to opaque (fade out) over about a second. It never loads a scene.
class Fading : public Component {
    FG_COMPONENT(Fading)
public:
    enum FadeType { FADE_IN = 0, FADE_OUT = 1 };

    /// Makes the overlay: a canvas holding one full-screen image.
    std::function<GameObject*(Scene&)> FadePrefab;
    Ref<GameObject> FadeSprite;
    float f_Alpha = 1;
    float f_Speed = 1;
    int Type = FADE_IN;
    bool b_DoFade = false;
    std::string SceneName;

    /// The fader of `world`: the last one that started there, while it lives.
    static Fading* Instance(const World& world) { return world.singleton<Fading>(); }

    void start() override;
    void update() override;
    /// Starts a fade unless one runs; `fadeIn` runs from opaque to clear.
    void StartFade(std::string sceneName, bool fadeIn);

private:
    Image* overlayImage() const;
};

}  // namespace fg
