// Fuzzing the settings reader: any settings.ini leaves every setting a clean one-line value
// and logs one line per problem.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/Settings.h"
#include "state/GameSettings.h"

// Takes the fuzzer's bytes as the whole text of a settings.ini, loads them over the declared game
// settings and aborts when a rule is broken, which the fuzzer records as a crash. The settings are
// declared before the text is loaded, and the values and the log are checked afterwards.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    fg::Settings settings;
    fg::declareGameSettings(settings);
    fg::Log log;
    log.setQuiet(true);
    settings.loadText(text, "settings.ini", log);
    using namespace fg::settings;
    for (const char* key :
         {privacyUrl, rateUrl, moreGamesUrl, bannerId, interstitialId, rewardedId}) {
        const std::string v = settings.get(key);
        // The empty test comes first because front() and back() are undefined on an empty string;
        // an empty value therefore passes.
        const bool blankEnd =
            !v.empty() && (v.front() == ' ' || v.front() == '\t' || v.back() == ' ' ||
                           v.back() == '\t' || v.back() == '\r');
        if (!settings.has(key) || v.find('\n') != std::string::npos || blankEnd) {
            std::fprintf(stderr, "setting %s holds an unclean value\n", key);
            std::abort();
        }
    }
    for (const std::string& line : log.lines()) {
        if (line.find('\n') != std::string::npos ||
            line.rfind("settings: settings.ini line ", 0) != 0) {
            std::fprintf(stderr, "a log line that is not one event: %s\n", line.c_str());
            std::abort();
        }
    }
    return 0;
}
