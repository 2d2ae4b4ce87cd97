/*
 * Waits a set time after its first activation, then loads a scene by name or, when the name is
 * empty, by build index.
 */
#include "flow/DelayedSceneLoader.h"

#include "platform/engine/Engine.h"

namespace fg {

void DelayedSceneLoader::onEnable() {
    // Switching the object off and on must not queue a second load.
    if (armed_) {
        return;
    }
    armed_ = true;
    invoke("loadNow", seconds_);
}

void DelayedSceneLoader::loadNow() {
    Engine& e = engine();
    if (!scene_.empty()) {
        if (async_) {
            e.loadSceneAsync(scene_);
        } else {
            e.loadScene(scene_);
        }
    } else if (async_) {
        e.loadSceneAsync(index_);
    } else {
        e.loadScene(index_);
    }
}

}  // namespace fg
