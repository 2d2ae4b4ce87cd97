#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace fg {

/// Two driver figures taking turns on show, 5 s each, starting with the first.
class changedriver : public Component {
    FG_COMPONENT(changedriver)
public:
    static constexpr float kTurnSeconds = 5;

    std::vector<Ref<GameObject>> driver;

    void start() override;
    // Timed calls of the turns.
    void male();
    void female();
    /// Ends the turns, leaving the figures as they are (a driver has been chosen).
    void stop();

private:
    void showOnly(int figure);
};

}  // namespace fg
