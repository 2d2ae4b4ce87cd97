/*
 * Takes a full-screen ad through load, show and close. A successful load sets loaded_, a show
 * spends it and gives the sdk this ad's serial, and the opening and closing events go out through
 * later() instead of from inside the call.
 */
#include "services/InterstitialAd.h"

namespace fg {

InterstitialAd::InterstitialAd(AdsSdk& sdk, std::string adUnitId)
    : SimulatedAd(sdk, std::move(adUnitId)) {
    sdk.note("create " + name());
}

void InterstitialAd::loadAd(const AdRequest& /*request*/) {
    startLoad();
}

void InterstitialAd::show() {
    if (!connected()) {
        return;
    }
    AdsSdk& sdk = this->sdk();
    sdk.note("show " + name());
    // Leaving before loaded_ is cleared keeps the ad for another try.
    if (!loaded_ || sdk.showing()) {
        return;
    }
    loaded_ = false;
    sdk.nowShowing(serial());
    later(0, [](SimulatedAd& ad) { static_cast<InterstitialAd&>(ad).OnAdOpening.raise(); });
}

bool InterstitialAd::isShowing() const {
    return connected() && sdk().showing_ == serial();
}

void InterstitialAd::loadFinished(bool ok, const std::string& message) {
    if (ok) {
        loaded_ = true;
        OnAdLoaded.raise();
    } else {
        OnAdFailedToLoad.raise(message);
    }
}

void InterstitialAd::closedByPlayer() {
    later(0, [](SimulatedAd& ad) { static_cast<InterstitialAd&>(ad).OnAdClosed.raise(); });
}

}  // namespace fg
