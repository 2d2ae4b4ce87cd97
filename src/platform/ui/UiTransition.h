#pragma once
#include "platform/core/Component.h"

namespace fg {

class CanvasGroup;

/// A panel that opens with a short transition: each time its object is shown it fades in
/// and grows to its size from `startZoom` over `duration` seconds of real time, so it plays
/// the same in a paused game. It drives the CanvasGroup of its object (added when missing).
class UiTransition : public Component {
    FG_COMPONENT(UiTransition)
public:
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
