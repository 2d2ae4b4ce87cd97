/*
 * Reads the stored state on each call, so a change takes effect without a restart.
 */
#include "vehicle/rotationsss.h"

#include "platform/store/Store.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(rotationsss, b) {}

bool rotationsss::spinning() const {
    return prefs().getString(keys::pcollides) != "playercollide";
}

}  // namespace fg
