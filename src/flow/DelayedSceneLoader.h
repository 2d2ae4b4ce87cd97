#pragma once
// Loaders that change scene a fixed time after their object first becomes active; the
// named loaders of the game (start, loading, loadingz, nextcalling) are thin presets of it.

#include <string>

#include "platform/core/Component.h"

namespace fg {

class DelayedSceneLoader : public Component {
public:
    enum class Target { ByName, ByIndex };

    /// Loads the scene now (the timed call lands here).
    void loadNow();
    void onEnable() override;

    template <class T>
    static void describe(ClassBuilder<T>& b) {
        b.op("loadNow", &T::loadNow);
    }

protected:
    DelayedSceneLoader(float seconds, std::string scene, bool async)
        : seconds_(seconds), scene_(std::move(scene)), async_(async) {}
    DelayedSceneLoader(float seconds, int index, bool async)
        : seconds_(seconds), index_(index), async_(async) {}

private:
    float seconds_;
    std::string scene_;  // empty: by build index
    int index_ = -1;
    bool async_;
    bool armed_ = false;  // acts once, on the first activation
};

}  // namespace fg
