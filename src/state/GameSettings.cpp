#include "state/GameSettings.h"

#include "platform/store/Settings.h"

namespace fg {

void declareGameSettings(Settings& s) {
    s.declare(settings::privacyUrl, "https://farmtractorgame.example/privacy");
    s.declare(settings::rateUrl, "https://farmtractorgame.example/rate");
    s.declare(settings::moreGamesUrl, "https://farmtractorgame.example/games");
    // Unit ids of the simulated ads service; a real service would take its own here.
    s.declare(settings::bannerId, "farmgame-banner");
    s.declare(settings::interstitialId, "farmgame-interstitial");
    s.declare(settings::rewardedId, "farmgame-rewarded");
}

}  // namespace fg
