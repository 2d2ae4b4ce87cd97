#include "vehicle/PedalButton.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"

namespace fg {

FG_REFLECT(PedalButton, b) {
    b.field("pressing", &PedalButton::pressing);
    b.field("primaryKey", &PedalButton::primaryKey);
    b.field("secondaryKey", &PedalButton::secondaryKey);
    b.field("padKey", &PedalButton::padKey);
    b.op("OnPress", &PedalButton::OnPress);
    b.op("OnRelease", &PedalButton::OnRelease);
}

void PedalButton::start() {
    GameObject* pedal = gameObject();
    EventTrigger* trigger = pedal->getComponent<EventTrigger>();
    if (!trigger) {
        trigger = pedal->addComponent<EventTrigger>();
    }
    trigger->addListener(
        PointerEventType::PointerDown, [this](const PointerEvent&) { OnPress(); }, this);
    trigger->addListener(
        PointerEventType::PointerUp, [this](const PointerEvent&) { OnRelease(); }, this);
    // The key presses whatever pedal carries it when it goes down, so a reloaded scene's
    // pedal takes over and a scene without one presses nothing.
    Ref<GameObject> self = pedal;
    for (const std::string& key : {primaryKey, secondaryKey, padKey}) {
        if (!key.empty() &&
            !engine().input().bindKeyToPointerTarget(key, [self] { return self.get(); })) {
            log().warn("pedal '" + pedal->name() + "': unknown key " + key);
        }
    }
}

}  // namespace fg
