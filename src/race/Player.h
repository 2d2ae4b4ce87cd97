#pragma once
#include "platform/core/Component.h"

namespace fg {

class GamePlay;

/// The player's bicycle in the race: reaching the finish (tagged "EndPoint") wins unless an
/// opponent was there first; a landmine loses.
class Player : public Component {
    FG_COMPONENT(Player)
public:
    /// The scene object with the race session.
    Ref<GameObject> script;

    void start() override;
    void onTriggerEnter(Collider& other) override;

    // Timed steps of the finish.
    void loseToPanel();
    void failedSound();
    void recordProgress();
    void completePanel();
    void freezeRace();

private:
    GamePlay* session() const;
    void lose();
    void win();

    /// The race was decided for the player (finish or mine): later entries do nothing.
    bool decided_ = false;
};

}  // namespace fg
