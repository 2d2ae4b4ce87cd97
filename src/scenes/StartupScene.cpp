#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "scenes/BuildOrder.h"
#include "scenes/ProcessObjects.h"
#include "scenes/SceneBuilders.h"

namespace fg::scenes {

void buildStartup(Scene& scene, const StartupOptions& options) {
    buildProcessObjects(scene);
    if (!options.jumpTo.empty()) {
        // Straight to another scene: only the process-wide objects are made here.
        scene.engine().loadScene(options.jumpTo);
        return;
    }
    scene.createObject("Splash");
}

}  // namespace fg::scenes
