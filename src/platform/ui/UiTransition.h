#pragma once
#include "platform/core/Component.h"

namespace fg {

class CanvasGroup;

/// A panel that opens with a short transition: each time its object is shown it fades in
/// and grows to its size from `startZoom` over `duration` seconds of real time, so it plays
/// the same in a paused game. It drives the CanvasGroup of its object (added when missing).
/// Shown in the first moments of a scene, it is simply there: the scene appears as a whole.
class UiTransition : public Component {
    FG_COMPONENT(UiTransition)
public:
    /// Seconds after a scene load within which a panel shown is not animated.
    static constexpr double kSceneStart = 0.1;

    float duration = 0.18f;
    float startZoom = 0.94f;

    void awake() override;
    void onEnable() override;
    void update() override;

    /// How far the transition is, 0 (just shown) .. 1 (done).
    float progress() const;

private:
    void apply();
    CanvasGroup* group_ = nullptr;
    float elapsed_ = 0;
};

}  // namespace fg
