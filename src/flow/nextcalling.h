#pragma once
#include "flow/DelayedSceneLoader.h"

namespace fg {

/// Back to the main menu (build index 1) 3 s after it shows.
class nextcalling : public DelayedSceneLoader {
    FG_COMPONENT(nextcalling)
public:
    nextcalling() : DelayedSceneLoader(3.0f, 1, false) {}
};

}  // namespace fg
