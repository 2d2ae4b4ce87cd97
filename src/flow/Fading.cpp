/*
 * Fades an overlay image by stepping f_Alpha each frame and copying it to the image. StartFade
 * sets the direction and the image's starting alpha; update then runs until the image has reached
 * the end value. b_DoFade marks a running fade and also locks it, as requests made meanwhile are
 * dropped.
 */
#include "flow/Fading.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Ui.h"

namespace fg {

FG_REFLECT(Fading, b) {
    b.field("FadeSprite", &Fading::FadeSprite);
    b.field("f_Alpha", &Fading::f_Alpha);
    b.field("f_Speed", &Fading::f_Speed);
    b.field("Type", &Fading::Type);
    b.field("b_DoFade", &Fading::b_DoFade);
    b.field("SceneName", &Fading::SceneName);
    b.op("StartFade", &Fading::StartFade);
}

Image* Fading::overlayImage() const {
    GameObject* o = FadeSprite.get();
    return o ? o->getComponentInChildren<Image>(true) : nullptr;
}

void Fading::start() {
    world().setSingleton(this);
    StartFade("", true);
}

void Fading::StartFade(std::string sceneName, bool fadeIn) {
    if (b_DoFade) {
        return;
    }
    SceneName = std::move(sceneName);
    b_DoFade = true;
    // The overlay is built on the first fade that needs it and reused afterwards.
    if (!FadeSprite && FadePrefab) {
        FadeSprite = FadePrefab(gameObject()->scene());
    }
    Type = fadeIn ? FADE_IN : FADE_OUT;
    if (Image* img = overlayImage()) {
        img->color.a = fadeIn ? 1.0f : 0.0f;
    }
    // f_Alpha carries on from the previous fade.
}

void Fading::update() {
    if (!b_DoFade) {
        return;
    }
    Image* img = overlayImage();
    // With nothing to fade the lock is released, or later fades would be refused.
    if (!img) {
        b_DoFade = false;
        return;
    }
    float dt = time().deltaTime;
    if (Type == FADE_IN) {
        // This tests the alpha written last frame, so f_Alpha steps past 0 before the fade ends:
        // 0.01 less a step of 0.02 gives -0.01, and the next frame stops.
        if (img->color.a > 0) {
            f_Alpha -= dt * f_Speed;
        } else {
            b_DoFade = false;
        }
    } else {
        if (img->color.a < 1) {
            f_Alpha += dt * f_Speed;
        } else {
            b_DoFade = false;
        }
    }
    img->color.a = f_Alpha;
}

}  // namespace fg
