// settings.ini: the web addresses and ad unit ids it may set are checked as the file is
// read; a refused or broken line is reported with its number and the default stays.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/Settings.h"
#include "state/GameSettings.h"
#include "support/TempDir.h"

using namespace fg;

namespace {

TEST(WebAddressTest, OnlyPlainHttpAndHttpsAddressesPass) {
    struct Case {
        const char* url;
        bool ok;
    };
    for (Case c : {
             Case{"https://farm.example/rate", true},
             Case{"http://farm.example", true},
             Case{"HTTPS://Farm.Example:8443/a?b=c#d", true},
             Case{"file:///etc/passwd", false},
             Case{"javascript:alert(1)", false},
             Case{"ftp://farm.example/", false},
             Case{"https://", false},
             Case{"https:///path", false},
             Case{"https://farm.example/a b", false},
             Case{"https://farm.example/\ta", false},
             Case{"https://farm.example/\x01", false},
             Case{"https://user@farm.example/", false},
             Case{"https://farm.example/caf\xc3\xa9", false},
             Case{"", false},
         }) {
        // The function returns the reason for a refusal, so an empty string means that the address
        // passed.
        EXPECT_EQ(webAddressProblem(c.url).empty(), c.ok) << c.url;
    }
    // These exact words turn up again in brackets in the log lines that the settings file test
    // looks for, so a change of wording has to be made in both tests.
    EXPECT_EQ(webAddressProblem("file:///x"), "only http and https addresses open");
    EXPECT_EQ(webAddressProblem("https://a.example/x y"), "a web address has no blanks");
}

TEST(GameSettingsFileTest, BadLinesAreNamedAndTheDefaultsStay) {
    test::TempDir dir("fg-settings");
    const std::string file = dir.str() + "/settings.ini";
    {
        // The inner block closes the stream, which flushes the text to disk before load() reads
        // it.
        std::ofstream out(file);
        out << "# the player's own addresses\n"                   // 1
            << "rate_url = https://rate.example/farm\n"           // 2 taken
            << "privacy_url = file:///home/player/secret.html\n"  // 3 refused
            << "more_games_url = javascript:alert('hi')\n"        // 4 refused
            << "\n"                                               // 5
            << "rate_url = https://rate.example/a page\n"         // 6 refused, 2 stays
            << "ads_banner_id = my banner\n"                      // 7 refused
            << "ads_interstitial_id = inter-7\n"                  // 8 taken
            << "colour = green\n"                                 // 9 unknown
            << "just some words\n";                               // 10 malformed
    }
    Settings s;
    declareGameSettings(s);
    // The defaults are read before load(), so the checks below compare against whatever was
    // declared and need no copy of the default texts.
    const std::string privacyDefault = s.get(settings::privacyUrl);
    const std::string moreDefault = s.get(settings::moreGamesUrl);
    const std::string bannerDefault = s.get(settings::bannerId);
    Log log;
    log.setQuiet(true);
    s.load(file, log);

    EXPECT_EQ(s.get(settings::rateUrl), "https://rate.example/farm");
    EXPECT_EQ(s.get(settings::privacyUrl), privacyDefault);
    EXPECT_EQ(s.get(settings::moreGamesUrl), moreDefault);
    EXPECT_EQ(s.get(settings::bannerId), bannerDefault);
    EXPECT_EQ(s.get(settings::interstitialId), "inter-7");
    // Each entry is only a part of a log line. The first one stops at the quote after "keeping"
    // because the default that follows is not spelled out here.
    for (const char* line : {" line 3: privacy_url = 'file:///home/player/secret.html' refused "
                             "(only http and https addresses open); keeping '",
                             " line 4: more_games_url = 'javascript:alert('hi')' refused",
                             " line 6: rate_url = 'https://rate.example/a page' refused (a web "
                             "address has no blanks); keeping 'https://rate.example/farm'",
                             " line 7: ads_banner_id = 'my banner' refused", " line 9: unknown key",
                             " line 10: expected 'key = value'"}) {
        EXPECT_TRUE(log.contains(line)) << line;
    }
    EXPECT_EQ(log.lines().size(), 6u);
    // What the file refused can never be opened through the settings either.
    EXPECT_FALSE(s.isSettingValue("file:///home/player/secret.html"));
}

TEST(GameSettingsFileTest, TheRenderScaleIsAutoOrAShareFromHalfToWhole) {
    struct Case {
        const char* value;
        float scale;  // 0: auto; -1: refused
    };
    // Both ends of the range belong to it: 0.5 and 1 pass, 0.4 and 1.01 do not. The whole text has
    // to be a plain decimal number, so a comma, a second point, a trailing letter, a sign or an
    // exponent is refused.
    for (Case c : {Case{"auto", 0},  Case{"AUTO", 0},   Case{"0.75", 0.75f}, Case{"1", 1},
                   Case{"1.0", 1},   Case{"0.5", 0.5f}, Case{".6", 0.6f},    Case{"0.4", -1},
                   Case{"1.01", -1}, Case{"2", -1},     Case{"0", -1},       Case{"", -1},
                   Case{"big", -1},  Case{"0,75", -1},  Case{"0.7.5", -1},   Case{".", -1},
                   Case{"-0.7", -1}, Case{"0.7x", -1},  Case{"nan", -1},     Case{"1e0", -1}}) {
        // Auto is a present value of 0 and a refusal is an empty optional, so the two stay
        // distinct. A literal "0" is refused and cannot stand in for auto.
        const std::optional<float> v = renderScaleValue(c.value);
        if (c.scale < 0) {
            EXPECT_FALSE(v) << c.value;
        } else {
            // ASSERT leaves the test here when the optional is empty, before the next line would
            // dereference it.
            ASSERT_TRUE(v) << c.value;
            EXPECT_FLOAT_EQ(*v, c.scale) << c.value;
        }
    }

    test::TempDir dir("fg-settings");
    const std::string file = dir.str() + "/settings.ini";
    Log log;
    log.setQuiet(true);
    Settings s;
    declareGameSettings(s);
    EXPECT_EQ(renderScaleOf(s), 0);  // auto unless the player says otherwise
    {
        std::ofstream out(file);
        out << "render_scale = 0.3\n";
    }
    s.load(file, log);
    EXPECT_EQ(renderScaleOf(s), 0);
    EXPECT_TRUE(
        log.contains(" line 1: render_scale = '0.3' refused (expected auto or a number "
                     "from 0.5 to 1); keeping 'auto'"));
    {
        // Opening the stream truncates the file, so the refused 0.3 line is gone and only 0.8 is
        // read by the second load into the same Settings object.
        std::ofstream out(file);
        out << "render_scale = 0.8\n";
    }
    s.load(file, log);
    EXPECT_FLOAT_EQ(renderScaleOf(s), 0.8f);
}

}  // namespace
