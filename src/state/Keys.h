#pragma once
// Every key of the progress store, in one place. Values, writers and readers are described
// where each key is written and read; the names here are the ones on players' devices, so
// they never change.

#include <string>

namespace fg::keys {

// Persistent progress.
inline constexpr const char* totalCash = "totalCash";
inline constexpr const char* carselectednow = "carselectednow";
inline constexpr const char* carselected = "carselected";
inline constexpr const char* modeselect = "modeselect";
inline constexpr const char* levels = "levels";  // the task-level counter
inline constexpr const char* Completedscore = "Completedscore";
inline constexpr const char* newpp = "newpp";
inline constexpr const char* soundd = "soundd";
inline constexpr const char* Sound = "Sound";  // int (menu pause) or string (mute toggle)
inline constexpr const char* levelselect = "levelselect";
inline constexpr const char* completNext = "completNext";
inline constexpr const char* succcessful = "succcessful";
inline constexpr const char* freecash = "freecash";

// Signals between components of one scene.
inline constexpr const char* completeBG = "completeBG";
inline constexpr const char* faileddd = "faileddd";
inline constexpr const char* fieldRipe = "fieldRipe";
inline constexpr const char* innocentinjured = "innocentinjured";
inline constexpr const char* rrcc_control = "rrcc_control";
inline constexpr const char* pcollides = "pcollides";
inline constexpr const char* alreadyFailed = "alreadyFailed";
inline constexpr const char* alreadyCompleted = "alreadyCompleted";
inline constexpr const char* successsprite = "successsprite";
inline constexpr const char* failedsprite = "failedsprite";
inline constexpr const char* lifeRewarded = "lifeRewarded";

// The bus showroom and leftovers.
inline constexpr const char* Score = "Score";
inline constexpr const char* Mode = "Mode";
inline constexpr const char* chechstatus = "chechstatus";
inline constexpr const char* car = "car";
inline constexpr const char* tractorSelect = "tractorSelect";
inline constexpr const char* DBimg = "DBimg";

inline constexpr int kTractorCount = 20;
inline constexpr int kModeCount = 4;

/// "unlock" followed by the tractor number: tractor n is owned when it holds n.
std::string unlockKey(int tractor);
/// "bus" followed by the bus number (1 to 4).
std::string busKey(int bus);
/// "LevelsUnlocked" followed by the bus showroom's mode.
std::string levelsUnlockedKey(int mode);
/// The unlocked-level counter of mode m (1 to 4) and tractor t (0 to 19): "levels", then
/// m - 1 zeros, then t in decimal. Empty for a mode or tractor out of range.
std::string levelCounterKey(int mode, int tractor);

}  // namespace fg::keys
