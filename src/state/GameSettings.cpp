#include "state/GameSettings.h"

#include <string>
#include <string_view>

#include "platform/store/Settings.h"

namespace fg {

namespace {

std::string adUnitIdProblem(std::string_view id) {
    if (id.empty()) {
        return "an ad unit id is not empty";
    }
    for (unsigned char ch : id) {
        if (ch <= 0x20 || ch >= 0x7f) {
            return "an ad unit id has no blanks, control characters or other letters";
        }
    }
    return {};
}

}  // namespace

void declareGameSettings(Settings& s) {
    s.declare(settings::privacyUrl, "https://farmtractorgame.example/privacy", webAddressProblem);
    s.declare(settings::rateUrl, "https://farmtractorgame.example/rate", webAddressProblem);
    s.declare(settings::moreGamesUrl, "https://farmtractorgame.example/games", webAddressProblem);
    // The other games of the panel, in the order of its buttons.
    const char* otherGames[] = {"harvest-valley", "city-bus-driver", "snow-plough-rescue",
                                "cargo-truck-hills", "bmx-rush"};
    for (int i = 0; i < 5; ++i) {
        s.declare(settings::otherGameUrls[i],
                  std::string("https://farmtractorgame.example/games/") + otherGames[i],
                  webAddressProblem);
    }
    // Unit ids of the simulated ads service; a real service would take its own here.
    s.declare(settings::bannerId, "farmgame-banner", adUnitIdProblem);
    s.declare(settings::interstitialId, "farmgame-interstitial", adUnitIdProblem);
    s.declare(settings::rewardedId, "farmgame-rewarded", adUnitIdProblem);
}

}  // namespace fg
