/*
 * Writes the score, cash and level counters of a completed level to the store, and offers two
 * routines that change the ads after a number of frames. The record functions act at once, whereas
 * the routines hold the world by reference across their waits, so it must outlive them.
 */
#include "level/LevelRewards.h"

#include "ads/AdsManager.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "services/LivesService.h"
#include "state/Counts.h"
#include "state/Keys.h"

namespace fg {

void recordCaptionProgress(Engine& engine, int level) {
    Store& st = engine.store();
    // An equal level counts here too, unlike the strict comparison in recordPanelProgress.
    if (level >= st.getInt(keys::levels)) {
        st.setInt(keys::levels, level);
        addToCount(st, keys::Completedscore, 2);
    }
    if (LivesService* lives = engine.system<LivesService>()) {
        lives->giveLife();
    }
}

void recordPanelProgress(Engine& engine, int level, int mode) {
    Store& st = engine.store();
    addToCount(st, keys::totalCash, 100);
    std::string key = keys::levelCounterKey(mode, st.getInt(keys::carselectednow));
    // An empty key means there is no counter for this mode and tractor.
    if (!key.empty() && st.getInt(key) < level) {
        st.setInt(key, level);
        addToCount(st, keys::Completedscore, 5);
    }
}

Routine interstitialAfterFrames(World& world, int frames) {
    int counter = 0;
    // With frames at 0 or below, the ad call comes without any wait.
    while (counter < frames) {
        co_await nextFrame();
        ++counter;
    }
    if (AdsManager* ads = AdsManager::Instance(world)) {
        ads->ShowAdmobVexel();
    }
}

Routine panelBannersAfterFrames(World& world, int frames) {
    int counter = 0;
    while (counter < frames) {
        co_await nextFrame();
        ++counter;
    }
    if (AdsManager* ads = AdsManager::Instance(world)) {
        ads->showBannerTopRight();
        ads->showBannerMediums();
        ads->hideBannerbottomCentre();
        ads->hideBannerbottomLeft();
        ads->hideBannerbottomRight();
        ads->hideBannertopCentre();
        ads->hideBannertopLeft();
    }
}

}  // namespace fg
