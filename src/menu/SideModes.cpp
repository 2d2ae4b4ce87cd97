/*
 * Each public entry passes a fixed scene name to open, which does the shared work. The loading
 * panel is optional and goes up before the background load starts, so it covers the wait.
 */
#include "menu/SideModes.h"

#include "audio/Bgsoundscript.h"
#include "platform/engine/Engine.h"

namespace fg {

FG_REFLECT(SideModes, b) {
    b.field("loading", &SideModes::loading);
    b.op("OpenRace", &SideModes::OpenRace);
    b.op("OpenShowroom", &SideModes::OpenShowroom);
    b.op("BackToFarm", &SideModes::BackToFarm);
}

void SideModes::OpenRace() {
    open("GameLiveMenu");
}

void SideModes::OpenShowroom() {
    open("BusShowroom");
}

void SideModes::BackToFarm() {
    open("MainMenu");
}

void SideModes::open(const char* scene) {
    playClick(world());
    if (GameObject* l = loading.get()) {
        l->setActive(true);
    }
    engine().loadSceneAsync(scene);
}

}  // namespace fg
