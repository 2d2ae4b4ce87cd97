#pragma once
#include <string>

#include "platform/core/Component.h"

namespace fg {

/// An on-screen pedal or handbrake of the car controller: `pressing` is on while a finger
/// (or one of its desktop keys) holds the element down. Code may also hold it on, as the
/// parking zone's handbrake lock does.
class PedalButton : public Component {
    FG_COMPONENT(PedalButton)
public:
    bool pressing = false;
    /// Desktop keys that press the element as a finger would; empty for none.
    std::string primaryKey;
    std::string secondaryKey;
    /// The game pad's button or trigger that presses it ("pad:a", "pad:righttrigger").
    std::string padKey;

    /// Pointer down and up on the element.
    void OnPress() { pressing = true; }
    void OnRelease() { pressing = false; }

    void start() override;
};

}  // namespace fg
