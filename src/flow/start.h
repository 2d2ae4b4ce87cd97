#pragma once
#include "flow/DelayedSceneLoader.h"

namespace fg {

/// On the splash: the main menu follows 3.5 s after the splash shows.
class start : public DelayedSceneLoader {
    FG_COMPONENT(start)
public:
    start() : DelayedSceneLoader(3.5f, "MainMenu", true) {}
};

}  // namespace fg
