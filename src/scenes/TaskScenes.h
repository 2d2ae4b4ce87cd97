#pragma once

namespace fg {
class Scene;
namespace scenes {

/// The seven task level scenes, each a piece of farm work against the clock.
/// "Start Up": drive down the farm lane to the finish light.
void buildStartUpTask(Scene& scene);
/// "Level 1": cut the wheat field with the harvester.
void buildWheatHarvestTask(Scene& scene);
/// "Spray": spray the young crop with the tractor's boom sprayer.
void buildSprayTask(Scene& scene);
/// "Level 2": plough the stubble field; the furrows show in the soil.
void buildPloughTask(Scene& scene);
/// "Level 3": take the hay to the barn, the arrow showing the way.
void buildDeliveryTask(Scene& scene);
/// Build index 8 ("Harvest"): the wide barley field, cut in two passes.
void buildBarleyHarvestTask(Scene& scene);
/// "Trolly": fill the trolley under the grain chute and take the grain to the barn.
void buildTrolleyTask(Scene& scene);

}  // namespace scenes
}  // namespace fg
