#include "race/RaceOpponent.h"

#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "state/Keys.h"

namespace fg {

void RaceOpponent::onTriggerEnter(Collider& other) {
    if (other.gameObject()->tag() != "EndPoint") {
        return;
    }
    // Only an opponent that arrives before the player wins: one that comes in after a won
    // race must not take the player's win panel away.
    if (prefs().getInt(keys::alreadyCompleted) == 0) {
        prefs().setInt(keys::alreadyFailed, 100);
    }
}

}  // namespace fg
