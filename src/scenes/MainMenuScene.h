#pragma once

namespace fg {
class Scene;
namespace scenes {

/// The main menu "MainMenu": the six panels of GuiManagers and CameraClass on one canvas
/// (0 main, 1 level selection, 2 exit dialog, 3 loading, 4 garage, 5 mode selection), the
/// no-lives notice, and the garage showroom with one tractor on a stand that the camera
/// circles, painted with one of twenty body textures.
void buildMainMenu(Scene& scene);

}  // namespace scenes
}  // namespace fg
