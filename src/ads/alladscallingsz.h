#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/ui/Ui.h"

namespace fg {

/// Ad moments that scenes wire to their buttons; Menuadcall also covers the screen with a
/// loading picture for 101 frames.
class alladscallingsz : public Component {
    FG_COMPONENT(alladscallingsz)
public:
    bool loadingbool = false;
    Sprite loadingtex;

    void awake() override;
    void onGui() override;

    void Menuadcall();
    void winadscall();
    void bannerads();
    void failadcall();
    void hidebannerads();

private:
    Routine overlayFor(int frames);
    Routine waitFrames(int frames);
};

}  // namespace fg
