#include "race/landmines.h"

#include "platform/physics/Physics.h"
#include "race/GamePlay.h"

namespace fg {

FG_REFLECT(landmines, b) {
    b.field("script", &landmines::script);
}

void landmines::onTriggerEnter(Collider& other) {
    // A substring test: "Player" and any longer tag holding it, but not "player".
    if (other.gameObject()->tag().find("Player") == std::string::npos) {
        return;
    }
    GameObject* s = script.get();
    if (GamePlay* g = s ? s->getComponent<GamePlay>() : nullptr) {
        g->GameFailPanel();
    }
}

}  // namespace fg
