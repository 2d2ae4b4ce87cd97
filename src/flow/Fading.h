#pragma once
#include <functional>
#include <string>

#include "platform/core/Component.h"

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

    static inline Ref<Fading> mInstance;
    static Fading* Instance() { return mInstance.get(); }

    void start() override;
    void update() override;
    /// Starts a fade unless one runs; `fadeIn` runs from opaque to clear.
    void StartFade(std::string sceneName, bool fadeIn);

private:
    Image* overlayImage() const;
};

}  // namespace fg
