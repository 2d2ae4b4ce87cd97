#pragma once
// The game's settings and their defaults; a "settings.ini" in the save folder may override
// them (see platform/Settings.h).

namespace fg {

class Settings;

namespace settings {
inline constexpr const char* privacyUrl = "privacy_url";
inline constexpr const char* rateUrl = "rate_url";
inline constexpr const char* moreGamesUrl = "more_games_url";
inline constexpr const char* bannerId = "ads_banner_id";
inline constexpr const char* interstitialId = "ads_interstitial_id";
inline constexpr const char* rewardedId = "ads_rewarded_id";
/// The store pages of the maker's five other games, "other_game_1_url" to "..._5_url".
inline constexpr const char* otherGameUrls[] = {"other_game_1_url", "other_game_2_url",
                                                "other_game_3_url", "other_game_4_url",
                                                "other_game_5_url"};
/// The setting of other game `game` (1 to 5), or nullptr for another number.
inline const char* otherGameUrl(int game) {
    return game >= 1 && game <= 5 ? otherGameUrls[game - 1] : nullptr;
}
}  // namespace settings

/// Declares every setting of the game with its default value.
void declareGameSettings(Settings& s);

}  // namespace fg
