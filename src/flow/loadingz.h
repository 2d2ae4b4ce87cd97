#pragma once
#include "flow/DelayedSceneLoader.h"

namespace fg {

/// A loading screen that goes on to the main menu after 4 s.
class loadingz : public DelayedSceneLoader {
    FG_COMPONENT(loadingz)
public:
    loadingz() : DelayedSceneLoader(4.0f, "MainMenu", true) {}
};

}  // namespace fg
