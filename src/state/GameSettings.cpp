/*
 * Declares the game's settings, each with a default and a check, and turns some of the stored text
 * into values. A check returns empty text for a good value and otherwise a sentence saying what is
 * expected. The flag and render scale checks call the same parsers that read the values, so what
 * is accepted can also be read.
 */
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
        // Leaves the visible ASCII characters, 0x21 to 0x7e. Other letters in UTF-8 fail at their
        // first byte.
        if (ch <= 0x20 || ch >= 0x7f) {
            return "an ad unit id has no blanks, control characters or other letters";
        }
    }
    return {};
}

std::optional<long> wholeNumber(std::string_view v) {
    // Nine characters give at most 999999999, which fits even a 32-bit long, so the loop needs no
    // overflow check. A minus sign uses up one of the nine.
    if (v.empty() || v.size() > 9) {
        return std::nullopt;
    }
    size_t i = v[0] == '-' ? 1 : 0;
    // A lone minus has no digits and would otherwise be read as 0.
    if (i == v.size()) {
        return std::nullopt;
    }
    long n = 0;
    for (; i < v.size(); ++i) {
        if (v[i] < '0' || v[i] > '9') {
            return std::nullopt;
        }
        n = n * 10 + (v[i] - '0');
    }
    return v[0] == '-' ? -n : n;
}

std::string windowSideProblem(std::string_view v) {
    auto n = wholeNumber(v);
    if (!n || *n < kMinWindowSide || *n > kMaxWindowSide) {
        return "a window side is a whole number of pixels from " + std::to_string(kMinWindowSide) +
               " to " + std::to_string(kMaxWindowSide);
    }
    return {};
}

std::string windowPlaceProblem(std::string_view v) {
    // A negative position passes, unlike a negative side.
    if (!v.empty() && !wholeNumber(v)) {
        return "a window position is a whole number of pixels, or nothing to centre it";
    }
    return {};
}

std::string flagProblem(std::string_view v) {
    // Asks whether the text could be read, not what it says, so "false" is accepted too.
    return settingFlag(v) ? std::string() : std::string("expected true or false");
}

std::string renderScaleProblem(std::string_view v) {
    return renderScaleValue(v) ? std::string()
                               : std::string("expected auto or a number from 0.5 to 1");
}

}  // namespace

std::optional<float> renderScaleValue(std::string_view value) {
    std::string v;
    for (char c : value) {
        v.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    if (v == "auto") {
        // Zero stands for auto; it lies outside 0.5 to 1, so no explicit scale can be mistaken for
        // it.
        return 0.0f;
    }
    // Plain decimals only ("0.75", "1", ".6"), read the same whatever the locale.
    if (v.empty() || v.size() > 8) {
        return std::nullopt;
    }
    float whole = 0, fraction = 0, place = 1;
    bool point = false, digits = false;
    for (char c : v) {
        // A second point matches neither branch and ends in the refusal below.
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            if (point) {
                // Each digit after the point counts a tenth of the one before: "0.75" adds 7 * 0.1
                // and 5 * 0.01.
                place /= 10;
                fraction += static_cast<float>(c - '0') * place;
            } else {
                whole = whole * 10 + static_cast<float>(c - '0');
            }
        } else {
            return std::nullopt;
        }
    }
    const float n = whole + fraction;
    // Without the digits test a lone "." would be judged as the number 0; "1." passes, having a
    // digit.
    if (!digits || n < 0.5f || n > 1.0f) {
        return std::nullopt;
    }
    return n;
}

float renderScaleOf(const Settings& s) {
    // Text that cannot be read falls back to 0, the same as auto.
    return renderScaleValue(s.get(settings::renderScale)).value_or(0.0f);
}

std::optional<bool> settingFlag(std::string_view value) {
    std::string v;
    for (char c : value) {
        v.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    if (v == "true" || v == "yes" || v == "on" || v == "1") {
        return true;
    }
    if (v == "false" || v == "no" || v == "off" || v == "0") {
        return false;
    }
    // Neither yes nor no: the caller gets nothing instead of a guessed false.
    return std::nullopt;
}

void declareGameSettings(Settings& s) {
    s.declare(settings::privacyUrl, "https://farmtractorgame.example/privacy", webAddressProblem);
    s.declare(settings::rateUrl, "https://farmtractorgame.example/rate", webAddressProblem);
    s.declare(settings::moreGamesUrl, "https://farmtractorgame.example/games", webAddressProblem);
    // The other games of the panel, in the order of its buttons.
    const char* otherGames[] = {"harvest-valley", "city-bus-driver", "snow-plough-rescue",
                                "cargo-truck-hills", "bmx-rush"};
    // The bound has to match the length of otherGames, and the index pairs each name with its
    // settings key.
    for (int i = 0; i < 5; ++i) {
        s.declare(settings::otherGameUrls[i],
                  std::string("https://farmtractorgame.example/games/") + otherGames[i],
                  webAddressProblem);
    }
    // Unit ids of the simulated ads service; a real service would take its own here.
    s.declare(settings::bannerId, "farmgame-banner", adUnitIdProblem);
    s.declare(settings::interstitialId, "farmgame-interstitial", adUnitIdProblem);
    s.declare(settings::rewardedId, "farmgame-rewarded", adUnitIdProblem);
    s.declare(settings::graphicsQuality, "auto", [](std::string_view v) -> std::string {
        return v == "auto" || v == "low" || v == "high" ? "" : "the quality is low, high or auto";
    });
    s.declare(settings::windowWidth, std::to_string(kDefaultWindowWidth), windowSideProblem);
    s.declare(settings::windowHeight, std::to_string(kDefaultWindowHeight), windowSideProblem);
    // The empty default passes the check and means a centred window.
    s.declare(settings::windowX, "", windowPlaceProblem);
    s.declare(settings::windowY, "", windowPlaceProblem);
    s.declare(settings::windowFullscreen, "false", flagProblem);
    s.declare(settings::renderScale, "auto", renderScaleProblem);
}

}  // namespace fg
