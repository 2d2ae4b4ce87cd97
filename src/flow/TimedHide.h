#pragma once
// Overlays that hide their own object a fixed time after it first becomes active; introo,
// introooo and handactivee are presets of it.

#include "platform/core/Component.h"

namespace fg {

class TimedHide : public Component {
public:
    void onEnable() override;
    /// Hides the object (the timed call lands here).
    void hideNow();

    template <class T>
    static void describe(ClassBuilder<T>& b) {
        b.op("hideNow", &T::hideNow);
    }

protected:
    explicit TimedHide(float seconds) : seconds_(seconds) {}

private:
    float seconds_;
    bool armed_ = false;
};

}  // namespace fg
