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
}  // namespace settings

/// Declares every setting of the game with its default value.
void declareGameSettings(Settings& s);

}  // namespace fg
