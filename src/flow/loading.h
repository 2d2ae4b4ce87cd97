#pragma once
#include "flow/DelayedSceneLoader.h"

namespace fg {

/// A loading screen that goes on to the main menu after 3 s.
class loading : public DelayedSceneLoader {
    FG_COMPONENT(loading)
public:
    loading() : DelayedSceneLoader(3.0f, "MainMenu", true) {}
};

}  // namespace fg
