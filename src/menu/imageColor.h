#pragma once
#include "platform/core/Component.h"

namespace fg {

class Image;

/// A looping fill: one second after the scene wakes two pictures appear and the image
/// fills at 0.6 a second, starting again from empty once nearly full.
class imageColor : public Component {
    FG_COMPONENT(imageColor)
public:
    static constexpr float kFillPerSecond = 0.6f;
    static constexpr float kRestartAt = 0.98f;

    Ref<Image> ima;
    Ref<GameObject> image;
    Ref<GameObject> images;
    float timeme = 0;  // seconds since the component woke

    void awake() override;
    void start() override;
    void update() override;
};

}  // namespace fg
