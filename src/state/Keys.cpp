/*
 * Builds the numbered keys of the progress store by appending numbers to fixed prefixes.
 */
#include "state/Keys.h"

namespace fg::keys {

std::string unlockKey(int tractor) {
    return "unlock" + std::to_string(tractor);
}

std::string busKey(int bus) {
    return "bus" + std::to_string(bus);
}

std::string levelsUnlockedKey(int mode) {
    return "LevelsUnlocked" + std::to_string(mode);
}

std::string levelCounterKey(int mode, int tractor) {
    if (mode < 1 || mode > kModeCount || tractor < 0 || tractor >= kTractorCount) {
        return {};
    }
    // The range check keeps mode - 1 from going negative; mode 3 with tractor 12 gives
    // "levels0012".
    return "levels" + std::string(static_cast<size_t>(mode - 1), '0') + std::to_string(tractor);
}

}  // namespace fg::keys
