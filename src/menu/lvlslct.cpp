/*
 * Links the level grid to the stored preferences. The stored progress counter decides which
 * buttons can be pressed; a press stores the level, shows the loading object and starts a routine
 * that waits and then loads the scene. The routine gets no argument and reads the level back from
 * the store, and sceneOf() holds the table from level to scene.
 */
#include "menu/lvlslct.h"

#include "menu/MenuCommon.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(lvlslct, b) {
    b.field("unlockedLevels", &lvlslct::unlockedLevels);
    b.field("loading", &lvlslct::loading);
    b.field("LevelsToUnlock", &lvlslct::levelButtons);
    b.field("lvls", &lvlslct::gridPanel);
    b.op("selection", &lvlslct::selection);
    b.op("backbtn", &lvlslct::toFarmMenu);
    b.op("backbtnSS", &lvlslct::closeGrid);
}

lvlslct::TaskScene lvlslct::sceneOf(int level) {
    // Levels 8 to 10 play the scenes of levels 5 to 7 again.
    switch (level) {
        case 1:
            return {"Start Up"};
        case 2:
            return {"Level 1"};
        case 3:
            return {"Spray"};
        case 4:
            return {"Level 2"};
        case 5:
        case 8:
            return {"Level 3"};
        case 6:
        case 9:
            return {"Trolly"};
        case 7:
        case 10:
            // The one target given by build index; its empty name sends loadChosenLevel() on to
            // the index branch.
            return {"", 8};
        default:
            // An empty name with index -1, for which loadChosenLevel() logs a warning and loads
            // nothing.
            return {};
    }
}

void lvlslct::openButtons() {
    // The counter is an inclusive button index: 0 opens button 0 alone, 3 opens buttons 0 to 3, a
    // negative one opens none, and a counter past the grid stops at the last button.
    unlockedLevels = prefs().getInt(keys::levels);
    // Buttons are only ever opened here, so a counter raised while the grid shows opens
    // further buttons and none closes again.
    for (int i = 0; i <= unlockedLevels && i < static_cast<int>(levelButtons.size()); ++i) {
        if (GameObject* o = levelButtons[static_cast<size_t>(i)].get()) {
            if (Button* b = o->getComponent<Button>()) {
                b->interactable = true;
            }
        }
    }
}

void lvlslct::start() {
    openButtons();
}

void lvlslct::update() {
    openButtons();
}

void lvlslct::selection(int level) {
    menu::setShown(loading, true);
    // Must be stored before the wait ends, since the routine takes its level from here.
    prefs().setInt(keys::levelselect, level);
    startRoutine(loadChosenLevel());
}

Routine lvlslct::loadChosenLevel() {
    // The wait counts frames, not time: at 60 frames a second it lasts about 2.5 s.
    for (int waits = 0; waits < kLoadFrames; ++waits) {
        co_await nextFrame();
    }
    // The level is read again: a later choice during the wait wins.
    const int level = prefs().getInt(keys::levelselect);
    const TaskScene target = sceneOf(level);
    if (!target.name.empty()) {
        engine().loadSceneAsync(target.name);
    } else if (target.buildIndex >= 0) {
        engine().loadSceneAsync(target.buildIndex);
    } else {
        log().warn("task level " + std::to_string(level) + " has no scene; nothing loads");
    }
}

void lvlslct::toFarmMenu() {
    engine().loadScene(1);
}

void lvlslct::closeGrid() {
    menu::setShown(gridPanel, false);
}

}  // namespace fg
