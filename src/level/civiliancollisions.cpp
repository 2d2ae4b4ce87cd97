#include "level/civiliancollisions.h"

#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(civiliancollisions, b) {}

void civiliancollisions::start() {
    // A reason left from the last level would fail this one at once.
    prefs().setString(keys::innocentinjured, "no");
}

void civiliancollisions::onCollisionEnter(const Collision& collision) {
    if (collision.gameObject && collision.gameObject->compareTag("innocent")) {
        prefs().setString(keys::innocentinjured, "injured");
    }
}

}  // namespace fg
