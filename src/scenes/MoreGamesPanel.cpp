/*
 * Builds a closed panel with a card of five tiles, one for each other game, and the MoreGames
 * controller that the tiles and the close button call. The tiles come from one table, whose order
 * decides both the place on the card and the number passed to OpenGame. The icons are drawn in
 * code as a white shape and tinted per game.
 */
#include "scenes/MoreGamesPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "menu/MoreGames.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"
#include "scenes/Widgets.h"

namespace fg::scenes {

namespace {

constexpr Color kDialog{0.12f, 0.16f, 0.12f, 1};
constexpr Color kOrange{0.9f, 0.45f, 0.1f, 1};
constexpr Color kGrey{0.35f, 0.35f, 0.4f, 1};

// The colour serves twice, for the tile and for the initials on its badge.
struct OtherGame {
    const char* name;
    const char* caption;
    const char* initials;  // on the game's icon
    Color colour;
    Color badge;
};

// In the order of the settings other_game_1_url .. other_game_5_url.
const OtherGame kGames[MoreGames::kGames] = {
    {"HarvestValley", "HARVEST VALLEY", "HV", Color(0.35f, 0.55f, 0.2f, 1),
     Color(0.95f, 0.8f, 0.2f, 1)},
    {"CityBusDriver", "CITY BUS DRIVER", "CB", Color(0.2f, 0.4f, 0.7f, 1),
     Color(0.95f, 0.95f, 0.95f, 1)},
    {"SnowPloughRescue", "SNOW PLOUGH RESCUE", "SP", Color(0.45f, 0.62f, 0.8f, 1),
     Color(0.95f, 0.45f, 0.1f, 1)},
    {"CargoTruckHills", "CARGO TRUCK HILLS", "CT", Color(0.55f, 0.35f, 0.15f, 1),
     Color(0.9f, 0.9f, 0.6f, 1)},
    {"BmxRush", "BMX RUSH", "BX", Color(0.65f, 0.15f, 0.2f, 1), Color(0.2f, 0.2f, 0.2f, 1)},
};

/// A white square with rounded corners, for the games' icons to tint.
Sprite iconSprite() {
    constexpr int kSize = 64;
    constexpr float kRadius = 14;
    std::vector<uint8_t> px(static_cast<size_t>(kSize) * kSize * 4, 0);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float fx = static_cast<float>(x) + 0.5f;
            const float fy = static_cast<float>(y) + 0.5f;
            // The nearest point of an inner square lying 14 in from each edge. Beside a straight
            // edge the distance to it is at most 13.5, so just the corners are cut.
            const float cx = std::clamp(fx, kRadius, kSize - kRadius);
            const float cy = std::clamp(fy, kRadius, kSize - kRadius);
            const float d = std::hypot(fx - cx, fy - cy);
            // Softens the curve over one pixel: pixel (3, 4) is 14.16 away, so its cover is 0.34
            // and its alpha 86, while the corner pixel (0, 0) is 19.1 away and gets 0.
            const float cover = std::clamp(kRadius + 0.5f - d, 0.0f, 1.0f);
            uint8_t* p = &px[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(255 * cover);
        }
    }
    return Sprite::fromPixels("game icon", kSize, kSize, std::move(px));
}

}  // namespace

MoreGames* buildMoreGamesPanel(GameObject* canvas) {
    GameObject* panel = ui::panel(canvas, "MoreGamesPanel", Color(0, 0, 0, 0.6f));
    auto* more = panel->addComponent<MoreGames>();
    more->panel = panel;
    GameObject* card = ui::rect(panel, "Card", ui::kRight, {-30, -10}, {700, 520});
    card->addComponent<Image>()->color = kDialog;
    ui::label(card, "Title", "MORE GAMES", ui::kTopLeft, {30, -20}, {420, 60}, 44, kOrange)
        ->alignment = TextAlignment::MiddleLeft;
    ui::button(card, "CloseButton", "CLOSE", ui::kTopRight, {-20, -20}, {150, 60}, more, "Close",
               {}, kGrey);
    ui::label(card, "Hint", "Other games from the makers of Farm Tractor", ui::kTop, {0, -90},
              {640, 40}, 24, Color::white());

    // Three tiles above, two below, each with a badge and the game's name.
    for (int i = 0; i < MoreGames::kGames; ++i) {
        const OtherGame& g = kGames[i];
        const bool top = i < 3;
        // Centres each row by itself: -215, 0 and 215 above, -107.5 and 107.5 below. With tiles
        // 200 wide and 160 high, the gaps are 15 both ways.
        const float x =
            top ? (static_cast<float>(i) - 1) * 215 : (static_cast<float>(i) - 3.5f) * 215;
        const float y = top ? -145 : -320;
        Button* b = ui::button(card, g.name, "", ui::kTop, {x, y}, {200, 160}, more, "OpenGame",
                               i + 1, g.colour);
        GameObject* tile = b->gameObject();
        Image* icon = ui::image(tile, "Icon", ui::kTop, {0, -12}, {64, 64}, g.badge);
        icon->sprite = iconSprite();
        // The icon takes no clicks, so they reach the tile's button beneath it.
        icon->raycastTarget = false;
        ui::label(icon->gameObject(), "Initials", g.initials, ui::kCentre, {0, 0}, {64, 64}, 30,
                  g.colour);
        ui::label(tile, "Name", g.caption, ui::kBottom, {0, 12}, {186, 76}, 24, Color::white());
    }
    panel->setActive(false);
    return more;
}

}  // namespace fg::scenes
