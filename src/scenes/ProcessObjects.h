#pragma once

namespace fg {
class Scene;
namespace scenes {

/// The objects of the start-up scene that live for the whole process: the ad facade with
/// its start-up and the push listener, and the sound player with its seven clips.
void buildProcessObjects(Scene& scene);

}  // namespace scenes
}  // namespace fg
