#include "platform/ui/UiTransition.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/CanvasGroup.h"

namespace fg {

FG_REFLECT(UiTransition, b) {
    b.field("duration", &UiTransition::duration);
    b.field("startZoom", &UiTransition::startZoom);
}

void UiTransition::awake() {
    group_ = gameObject()->getComponent<CanvasGroup>();
    if (!group_) {
        group_ = gameObject()->addComponent<CanvasGroup>();
    }
}

void UiTransition::onEnable() {
    // What a scene shows as it starts is there at once; only what opens later plays.
    elapsed_ = time().timeSinceLevelLoad < kSceneStart ? duration : 0;
    apply();
}

void UiTransition::update() {
    if (elapsed_ < duration) {
        elapsed_ += time().unscaledDeltaTime;
        apply();
    }
}

float UiTransition::progress() const {
    return duration > 0 ? clampf(elapsed_ / duration, 0, 1) : 1;
}

void UiTransition::apply() {
    if (!group_) {
        return;
    }
    // Eased out: quick at first, settling gently.
    const float t = progress();
    const float e = 1 - (1 - t) * (1 - t) * (1 - t);
    group_->alpha = e;
    group_->zoom = startZoom + (1 - startZoom) * e;
}

}  // namespace fg
