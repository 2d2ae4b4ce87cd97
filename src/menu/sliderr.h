#pragma once
#include "platform/core/Component.h"

namespace fg {

class Slider;

/// A slider that counts frames: it shows `num`, which then rises by one up to 100.
class sliderr : public Component {
    FG_COMPONENT(sliderr)
public:
    static constexpr int kLast = 100;

    int num = 0;
    Ref<Slider> slider;

    void update() override;
};

}  // namespace fg
