#pragma once
#include "platform/core/Component.h"

namespace fg {

class Image;

/// A label or picture laid on a fading image (the message of the lives alert): every frame
/// it takes the image's alpha, and is invisible while the image is switched off.
class FadeWithImage : public Component {
    FG_COMPONENT(FadeWithImage)
public:
    Ref<Image> source;

    void onEnable() override;
    void lateUpdate() override;

private:
    void follow();
};

}  // namespace fg
