#pragma once
// The game's settings and their defaults; a "settings.ini" in the save folder may override
// them (see platform/Settings.h).

#include <optional>
#include <string_view>

namespace fg {

class Settings;

namespace settings {
inline constexpr const char* privacyUrl = "privacy_url";
inline constexpr const char* rateUrl = "rate_url";
inline constexpr const char* moreGamesUrl = "more_games_url";
inline constexpr const char* bannerId = "ads_banner_id";
inline constexpr const char* interstitialId = "ads_interstitial_id";
inline constexpr const char* rewardedId = "ads_rewarded_id";
// The window as the player left it; the game writes these back when it closes.
inline constexpr const char* windowWidth = "window_width";
inline constexpr const char* windowHeight = "window_height";
inline constexpr const char* windowX = "window_x";  // empty: centred on the display
inline constexpr const char* windowY = "window_y";
inline constexpr const char* windowFullscreen = "window_fullscreen";
/// How much the drawing spends on looks: "low", "high", or "auto" (low where the frames
/// are drawn on the CPU, high on a GPU).
inline constexpr const char* graphicsQuality = "graphics_quality";
/// How large the 3D world is drawn before it is stretched over the screen: "auto" (lower on a
/// computer without a graphics card) or a share of the screen's sides from 0.5 to 1.
inline constexpr const char* renderScale = "render_scale";
/// The store pages of the maker's five other games, "other_game_1_url" to "..._5_url".
inline constexpr const char* otherGameUrls[] = {"other_game_1_url", "other_game_2_url",
                                                "other_game_3_url", "other_game_4_url",
                                                "other_game_5_url"};
/// The setting of other game `game` (1 to 5), or nullptr for another number.
inline const char* otherGameUrl(int game) {
    return game >= 1 && game <= 5 ? otherGameUrls[game - 1] : nullptr;
}
}  // namespace settings

/// The window size a player gets who never changed it.
inline constexpr int kDefaultWindowWidth = 1280;
inline constexpr int kDefaultWindowHeight = 720;
/// Window sizes the settings accept, in pixels.
inline constexpr int kMinWindowSide = 320;
inline constexpr int kMaxWindowSide = 16384;

/// A yes-or-no setting's value: true, false, yes, no, on, off, 1 or 0; empty for others.
std::optional<bool> settingFlag(std::string_view value);

/// The render scale a "render_scale" value asks for: 0 for "auto", else the share it names
/// (0.5 to 1); empty for any other value.
std::optional<float> renderScaleValue(std::string_view value);
/// The render scale the settings ask for (0: auto).
float renderScaleOf(const Settings& s);

/// Declares every setting of the game with its default value.
void declareGameSettings(Settings& s);

}  // namespace fg
