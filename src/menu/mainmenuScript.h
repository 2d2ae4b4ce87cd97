#pragma once
#include "platform/core/Component.h"

namespace fg {

/// The dialogues of the task-level menu "Main Menu": the selections dialogue with the task
/// grid, help, quit and loading, and the escape key between help and quit.
class mainmenuScript : public Component {
    FG_COMPONENT(mainmenuScript)
public:
    Ref<GameObject> loading;
    Ref<GameObject> quitdialogue;
    Ref<GameObject> helpdialogue;
    Ref<GameObject> selectionsDialogue;
    bool helpbool = false;
    bool quitbool = false;

    void start() override;
    void update() override;

    void play();
    void more();
    void quit();
    void help();
    void back();
    void onYes();
    void onNO();
};

}  // namespace fg
