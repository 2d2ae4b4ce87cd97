#pragma once
#include <string>

#include "platform/core/Component.h"

namespace fg {

class Text;

/// The quality switch of the settings panel: its label shows the quality the frames are
/// drawn at, and Toggle switches it between low and high, keeping the choice in the save
/// folder's settings.ini for the next time the game starts.
class GraphicsQuality : public Component {
    FG_COMPONENT(GraphicsQuality)
public:
    Ref<Text> label;

    void start() override;
    void update() override;
    /// Low to high, high (or not yet known) to low.
    void Toggle();
    /// "low", "high" or "auto" (while nothing draws the frames, the device is not known).
    std::string quality() const;

private:
    void show();
};

}  // namespace fg
