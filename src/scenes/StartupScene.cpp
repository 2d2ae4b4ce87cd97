#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "scenes/BuildOrder.h"
#include "scenes/SceneBuilders.h"

namespace fg::scenes {

void buildStartup(Scene& scene, const StartupOptions& options) {
    scene.createObject("Splash");
    if (!options.jumpTo.empty()) {
        scene.engine().loadScene(options.jumpTo);
    }
}

}  // namespace fg::scenes
