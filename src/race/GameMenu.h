#pragma once
#include <string>

#include "platform/core/Component.h"
#include "state/SharedState.h"

namespace fg {

/// The race menu: title and main panel, the bicycle-colour choice, the level grid and the
/// exit dialog, over a backdrop that the menu camera glides across, one viewpoint a panel.
/// Every button goes through Buttons(name).
class GameMenu : public Component, public GameMenuShared {
    FG_COMPONENT(GameMenu)
public:
    Ref<GameObject> MenuPenal;
    Ref<GameObject> LevelSelection;
    Ref<GameObject> ExitPenal;
    Ref<GameObject> Loading;
    Ref<GameObject> CycleSelection;
    Ref<GameObject> Tittle;
    /// The menu camera, with its chase camera.
    Ref<GameObject> cam1;
    /// Viewpoints: main menu, colour choice, level grid.
    Ref<GameObject> CamPos1;
    Ref<GameObject> CamPos2;
    Ref<GameObject> CamPos3;

    void start() override;
    void update() override;

    void Buttons(const std::string& buttonName);
    void exitttt();
    void no();
    void yes();
    void Levelselection(int LevelNum);
    // Timed steps of a race start.
    void raceInterstitial();
    void loadRace();

private:
    void moveCamera(const Ref<GameObject>& marker);
    void openLevelGrid();
    void chooseCycle(int cycle, int tractorSelect);
    void back();
};

}  // namespace fg
