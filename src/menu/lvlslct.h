#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace fg {

/// The task-level grid of the older menu "Main Menu": opens the buttons of levels 1 to
/// "levels" + 1 from the start and every frame, and a chosen level loads its task scene
/// 151 frames later.
class lvlslct : public Component {
    FG_COMPONENT(lvlslct)
public:
    int unlockedLevels = 0;
    Ref<GameObject> loading;
    std::vector<Ref<GameObject>> levelButtons;  // element i: the button of level i + 1
    Ref<GameObject> gridPanel;                  // the grid's own panel

    /// Frame waits between a choice and the load of its task scene.
    static constexpr int kLoadFrames = 151;

    /// Where a chosen task level is played: a scene name, or a build index when the name is
    /// empty; index -1 for a level that has no scene.
    struct TaskScene {
        std::string name;
        int buildIndex = -1;
        bool valid() const { return !name.empty() || buildIndex >= 0; }
    };
    static TaskScene sceneOf(int level);

    void start() override;
    void update() override;

    void selection(int level);
    /// Back to the main menu "MainMenu" (build index 1), at once.
    void toFarmMenu();
    /// Closes the grid's panel.
    void closeGrid();

private:
    void openButtons();
    Routine loadChosenLevel();
};

}  // namespace fg
