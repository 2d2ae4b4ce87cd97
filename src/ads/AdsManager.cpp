/*
 * Owns the game's banners, interstitial and rewarded video behind one object that survives scene
 * changes. An init call creates an ad object and starts its loading; the show calls do nothing for
 * an ad that was never created. SDK events come back through listeners that log, request the next
 * ad after a close, or pay out a reward. What a reward pays is decided by the freecash entry in
 * the store, which has to be set before the video finishes.
 */
#include "ads/AdsManager.h"
#include "platform/store/Store.h"
#include "services/LivesService.h"
#include "state/Counts.h"
#include "state/Keys.h"
#include "state/SharedState.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace fg {

namespace {

/// A double as the shortest decimal that reads back the same ("10", "2.5"). Written with
/// printf, since the browser build's standard library cannot yet write floating point
/// with to_chars.
std::string decimal(double value) {
    char buf[32] = "?";
    // Below 1e15 a whole double is exact and its digits fit the buffer easily.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", value);  // whole amounts as "10", not "1e+01"
        return buf;
    }
    // Tries more digits until the text reads back as the same value: 2.5 fails with one digit and
    // stops at two. Seventeen digits are enough for any finite double, and NaN, which equals
    // nothing, simply runs to the end.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, value);
        if (std::strtod(buf, nullptr) == value) {
            break;
        }
    }
    return buf;
}

// A slot is null until its init call has run with an ads service present, so showing or hiding it
// earlier has no effect.
void showIf(const std::unique_ptr<BannerView>& banner) {
    if (banner) {
        banner->show();
    }
}

void hideIf(const std::unique_ptr<BannerView>& banner) {
    if (banner) {
        banner->hide();
    }
}

}  // namespace

// Returns the registered facade, or searches the world for one and registers it just as awake
// would, so callers can reach it before its awake has run. The result is null when the world holds
// none.
AdsManager* AdsManager::Instance(World& world) {
    if (AdsManager* live = world.singleton<AdsManager>()) {
        return live;
    }
    AdsManager* found = world.findObjectOfType<AdsManager>(true);
    if (found) {
        world.setSingleton(found);
        found->engine().dontDestroyOnLoad(found->gameObject());
    }
    return found;
}

void AdsManager::awake() {
    // There are three cases: nobody is registered and this one takes the place, another one is
    // registered and this copy goes, or Instance has already registered this very object and
    // nothing is left to do.
    AdsManager* first = world().singleton<AdsManager>();
    if (!first) {
        world().setSingleton(this);
        engine().dontDestroyOnLoad(gameObject());
    } else if (first != this) {
        // A scene loaded again brings its own copy; the first facade stays.
        engine().destroy(gameObject());
    }
}

// --- banners -------------------------------------------------------------------------------

AdsSdk* AdsManager::sdk() {
    // Can be null, so each init call checks the result and leaves its slot as it was when there is
    // no service.
    AdsSdk* sdk = world().system<AdsSdk>();
    if (!sdk) {
        log().warn("AdsManager: the game has no ads service; no ad is created");
    }
    return sdk;
}

void AdsManager::initBanner(std::unique_ptr<BannerView>& slot, const std::string& adUnitId,
                            AdSize size, AdPosition position) {
    AdsSdk* service = sdk();
    if (!service) {
        return;
    }
    // Calling init again replaces the slot's banner: the new one is built first, then the
    // assignment destroys the old one.
    slot = std::make_unique<BannerView>(*service, adUnitId, size, position);
    slot->loadAd(AdRequest{});
}

// The seven banner init calls differ only in slot, size and screen position; each slot is
// independent, so several banners can exist at once.
void AdsManager::initAdmobBannerTopLeft(const std::string& adUnitId) {
    initBanner(bannerViewtopLeft, adUnitId, AdSize::Banner, AdPosition::TopLeft);
}
void AdsManager::initAdmobBannerTopRight(const std::string& adUnitId) {
    initBanner(bannerViewtopRight, adUnitId, AdSize::Banner, AdPosition::TopRight);
}
void AdsManager::initAdmobBannerTopCentre(const std::string& adUnitId) {
    initBanner(bannerViewtopCentre, adUnitId, AdSize::Banner, AdPosition::Top);
}
void AdsManager::initAdmobBannerBottomLeft(const std::string& adUnitId) {
    initBanner(bannerViewbottomLeft, adUnitId, AdSize::Banner, AdPosition::BottomLeft);
}
void AdsManager::initAdmobBannerBottomRight(const std::string& adUnitId) {
    initBanner(bannerViewbottomRight, adUnitId, AdSize::Banner, AdPosition::BottomRight);
}
void AdsManager::initAdmobBannerBottomCentre(const std::string& adUnitId) {
    initBanner(bannerViewbottomCentre, adUnitId, AdSize::Banner, AdPosition::Bottom);
}
void AdsManager::initAdmobBannerMedium(const std::string& adUnitId) {
    // Shares the bottom-left corner with the standard banner; callers pick which shows.
    initBanner(bannerViewmedium, adUnitId, AdSize::MediumRectangle, AdPosition::BottomLeft);
}

void AdsManager::showBannerTopLeft() {
    showIf(bannerViewtopLeft);
}
void AdsManager::showBannerTopRight() {
    showIf(bannerViewtopRight);
}
void AdsManager::showBannerTopCenter() {
    showIf(bannerViewtopCentre);
}
void AdsManager::showBannerBottomLeft() {
    showIf(bannerViewbottomLeft);
}
void AdsManager::showBannerBottomRight() {
    showIf(bannerViewbottomRight);
}
void AdsManager::showBannerBottomCenter() {
    showIf(bannerViewbottomCentre);
}
void AdsManager::showBannerMediums() {
    showIf(bannerViewmedium);
}

// Hiding keeps the banner object in its slot, so a later show call needs no new init.
void AdsManager::hideBannertopLeft() {
    hideIf(bannerViewtopLeft);
}
void AdsManager::hideBannertopRight() {
    hideIf(bannerViewtopRight);
}
void AdsManager::hideBannertopCentre() {
    hideIf(bannerViewtopCentre);
}
void AdsManager::hideBannerbottomLeft() {
    hideIf(bannerViewbottomLeft);
}
void AdsManager::hideBannerbottomRight() {
    hideIf(bannerViewbottomRight);
}
void AdsManager::hideBannerbottomCentre() {
    hideIf(bannerViewbottomCentre);
}
void AdsManager::hideBannerMedium() {
    hideIf(bannerViewmedium);
}

// --- interstitial --------------------------------------------------------------------------

void AdsManager::initAdmobInterstitial(const std::string& adUnitId) {
    AdsSdk* service = sdk();
    if (!service) {
        return;
    }
    interstitial = std::make_unique<InterstitialAd>(*service, adUnitId);
    // The new ad object carries none of the listeners that requestInterstitial adds, so the flag
    // must be reset with it.
    interstitialRequestListeners_ = false;
    interstitial->loadAd(AdRequest{});
    // The SDK keeps its listeners for good, so they reach the facade through a checked handle.
    Ref<AdsManager> self(this);
    // Closing one interstitial requests the next, so that one can be ready for a later show call.
    interstitial->OnAdClosed.add([self] {
        if (AdsManager* m = self.get()) {
            m->log().info("interstitial closed.");
            m->requestInterstitial();
        }
    });
    interstitial->OnAdLoaded.add([self] {
        AdsManager* m = self.get();
        // Acts only on a show that ShowInterstitail left pending. The flag is cleared before
        // showing, so the next ad to load does not appear by itself.
        if (m && m->showAdmobInsterstitial) {
            m->showAdmobInsterstitial = false;
            m->interstitial->show();
        }
    });
}

void AdsManager::requestInterstitial() {
    if (!interstitial) {
        return;
    }
    // This method runs again after every close, and listeners stay attached, so without the flag
    // each round would add another set and multiply the log lines.
    if (!interstitialRequestListeners_) {
        interstitialRequestListeners_ = true;
        Ref<AdsManager> self(this);
        interstitial->OnAdLoaded.add([self] {
            if (AdsManager* m = self.get()) {
                m->log().info("HandleAdLoaded event received");
            }
        });
        interstitial->OnAdFailedToLoad.add([self](const std::string& message) {
            if (AdsManager* m = self.get()) {
                m->log().info("HandleFailedToReceiveAd event received with message: " + message);
            }
        });
        interstitial->OnAdOpening.add([self] {
            if (AdsManager* m = self.get()) {
                m->log().info("HandleAdOpened event received");
            }
        });
        interstitial->OnAdClosed.add([self] {
            if (AdsManager* m = self.get()) {
                m->log().info("HandleAdClosed event received");
                m->requestInterstitial();
            }
        });
    }
    interstitial->loadAd(AdRequest{});
}

// Shows the interstitial now, or as soon as it loads. In the second case the flag stays set until
// the load listener uses it or HideAdmobInterstitial clears it.
void AdsManager::ShowInterstitail() {
    if (!interstitial) {
        return;
    }
    if (interstitial->isLoaded()) {
        interstitial->show();
        return;
    }
    // The privacy notice asks for this one: it must appear once the ad is there.
    showAdmobInsterstitial = true;
    requestInterstitial();
}

// Unlike ShowInterstitail, this leaves the pending flag alone: an ad that is not ready is only
// requested, and this call does not make it pop up later in the middle of play.
void AdsManager::ShowAdmobVexel() {
    if (!interstitial) {
        return;
    }
    if (interstitial->isLoaded()) {
        interstitial->show();
    } else {
        requestInterstitial();
    }
}

// This and the two names below are aliases of ShowAdmobVexel, each registered as its own
// operation.
void AdsManager::showAdmob() {
    ShowAdmobVexel();
}
void AdsManager::showVexel() {
    ShowAdmobVexel();
}
void AdsManager::showVexelAdmob() {
    ShowAdmobVexel();
}

void AdsManager::HideAdmobInterstitial() {
    // Cancels only a pending show; an interstitial already on screen is not touched.
    showAdmobInsterstitial = false;
}

// --- rewarded video ------------------------------------------------------------------------

void AdsManager::initrewardedeVideo(const std::string& adUnitId) {
    AdsSdk* service = sdk();
    if (!service) {
        return;
    }
    // Listeners belong to the ad object, so a repeated init starts with a fresh set instead of
    // adding to the old one.
    rewardedAd = std::make_unique<RewardedAd>(*service, adUnitId);
    rewardedAd->loadAd(AdRequest{});
    Ref<AdsManager> self(this);
    rewardedAd->OnAdLoaded.add([self] {
        if (AdsManager* m = self.get()) {
            m->log().info("HandleRewardedAdLoaded event received");
        }
    });
    rewardedAd->OnAdFailedToLoad.add([self](const std::string& message) {
        if (AdsManager* m = self.get()) {
            m->log().info("HandleRewardedAdFailedToLoad event received with message: " + message);
        }
    });
    rewardedAd->OnAdOpening.add([self] {
        if (AdsManager* m = self.get()) {
            m->log().info("HandleRewardedAdOpening event received");
        }
    });
    rewardedAd->OnAdFailedToShow.add([self](const std::string& message) {
        if (AdsManager* m = self.get()) {
            m->log().info("HandleRewardedAdFailedToShow event received with message: " + message);
        }
    });
    // The payout hangs on this event alone; closing the video only loads the next one, so a video
    // closed without the event grants nothing.
    rewardedAd->OnUserEarnedReward.add([self](const std::string& type, double amount) {
        if (AdsManager* m = self.get()) {
            m->HandleUserEarnedReward(type, amount);
        }
    });
    rewardedAd->OnAdClosed.add([self] {
        if (AdsManager* m = self.get()) {
            m->log().info("HandleRewardedAdClosed event received");
            m->requestrewarded();
        }
    });
}

void AdsManager::requestrewarded() {
    if (rewardedAd) {
        rewardedAd->loadAd(AdRequest{});
    }
}

// Shows the video only if it is loaded. No pending show is remembered, unlike with the
// interstitial.
void AdsManager::rewardedvideoAD() {
    if (!rewardedAd) {
        return;
    }
    if (rewardedAd->isLoaded()) {
        rewardedAd->show();
    } else {
        // The player presses the button again once the video has loaded.
        requestrewarded();
    }
}

// Pays out according to freecash: 10 adds 100 to totalCash, 30 gives a life, 20 skips the level,
// and any other value pays nothing. The type and amount reported by the SDK go only into the log,
// so an amount of 5 with freecash at 10 still adds 100.
void AdsManager::HandleUserEarnedReward(const std::string& type, double amount) {
    Store& st = prefs();
    if (st.getInt(keys::freecash) == 10) {
        // Each branch resets the kind before paying, so another reward event cannot pay the same
        // request twice.
        st.setInt(keys::freecash, 0);
        addToCount(st, keys::totalCash, 100);
    } else if (st.getInt(keys::freecash) == 30) {
        st.setInt(keys::freecash, 0);
        // The request is used up even when the world has no lives service to give the life.
        if (LivesService* lives = world().system<LivesService>()) {
            lives->giveLife();
        }
    } else if (st.getInt(keys::freecash) == 20) {
        st.setInt(keys::freecash, 0);
        // The level being played counts as passed for unlocking, in the counter of the
        // mode and tractor that a win would raise: a player in the desert or the snow gets
        // the same skip as one in the mountains or the city.
        const int level = GuiManagersShared::lvlNumber;
        std::string key =
            keys::levelCounterKey(st.getInt(keys::modeselect), st.getInt(keys::carselectednow));
        // The counter is only ever raised: on level 5 a stored 3 becomes 5, while a stored 7
        // stays. An empty key means there is no counter to write, yet the return to the menu below
        // still happens.
        if (!key.empty() && st.getInt(key) < level) {
            st.setInt(key, level);
        }
        // The facade outlives the level scene, so the way back runs to its end.
        startRoutine(lvlLoad());
    }
    log().info("HandleRewardedAdRewarded event received for " + decimal(amount) + " " + type);
}

// Waits 26 frames, since the counter must exceed 25, and then loads the main menu. The wait is
// counted in frames, so its length in seconds depends on the frame rate.
Routine AdsManager::lvlLoad() {
    int counter = 0;
    while (true) {
        co_await nextFrame();
        ++counter;
        if (counter > 25) {
            break;
        }
    }
    engine().loadSceneAsync("MainMenu");
}

// The quoted names are separate from the C++ ones, so renaming a method here must leave its string
// alone or bindings to the old name are lost. The ad objects are not registered; of the state,
// only the pending-show flag is.
FG_REFLECT(AdsManager, b) {
    b.field("showAdmobInsterstitial", &AdsManager::showAdmobInsterstitial);
    b.op("initAdmobBannerTopLeft", &AdsManager::initAdmobBannerTopLeft);
    b.op("initAdmobBannerTopRight", &AdsManager::initAdmobBannerTopRight);
    b.op("initAdmobBannerTopCentre", &AdsManager::initAdmobBannerTopCentre);
    b.op("initAdmobBannerBottomLeft", &AdsManager::initAdmobBannerBottomLeft);
    b.op("initAdmobBannerBottomRight", &AdsManager::initAdmobBannerBottomRight);
    b.op("initAdmobBannerBottomCentre", &AdsManager::initAdmobBannerBottomCentre);
    b.op("initAdmobBannerMedium", &AdsManager::initAdmobBannerMedium);
    b.op("showBannerTopLeft", &AdsManager::showBannerTopLeft);
    b.op("showBannerTopRight", &AdsManager::showBannerTopRight);
    b.op("showBannerTopCenter", &AdsManager::showBannerTopCenter);
    b.op("showBannerBottomLeft", &AdsManager::showBannerBottomLeft);
    b.op("showBannerBottomRight", &AdsManager::showBannerBottomRight);
    b.op("showBannerBottomCenter", &AdsManager::showBannerBottomCenter);
    b.op("showBannerMediums", &AdsManager::showBannerMediums);
    b.op("hideBannertopLeft", &AdsManager::hideBannertopLeft);
    b.op("hideBannertopRight", &AdsManager::hideBannertopRight);
    b.op("hideBannertopCentre", &AdsManager::hideBannertopCentre);
    b.op("hideBannerbottomLeft", &AdsManager::hideBannerbottomLeft);
    b.op("hideBannerbottomRight", &AdsManager::hideBannerbottomRight);
    b.op("hideBannerbottomCentre", &AdsManager::hideBannerbottomCentre);
    b.op("hideBannerMedium", &AdsManager::hideBannerMedium);
    b.op("initAdmobInterstitial", &AdsManager::initAdmobInterstitial);
    b.op("initrewardedeVideo", &AdsManager::initrewardedeVideo);
    b.op("ShowInterstitail", &AdsManager::ShowInterstitail);
    b.op("ShowAdmobVexel", &AdsManager::ShowAdmobVexel);
    b.op("showAdmob", &AdsManager::showAdmob);
    b.op("showVexel", &AdsManager::showVexel);
    b.op("showVexelAdmob", &AdsManager::showVexelAdmob);
    b.op("HideAdmobInterstitial", &AdsManager::HideAdmobInterstitial);
    b.op("rewardedvideoAD", &AdsManager::rewardedvideoAD);
}

}  // namespace fg
