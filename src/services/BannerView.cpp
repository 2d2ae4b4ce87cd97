/*
 * Implements a banner whose shown flag and loaded state are independent, so show() may come before
 * the load finishes. Calls are journalled while the service exists.
 */
#include "services/BannerView.h"

namespace fg {

BannerView::BannerView(AdsSdk& sdk, std::string adUnitId, AdSize size, AdPosition position)
    : SimulatedAd(sdk, std::move(adUnitId)), size_(size), position_(position) {
    sdk.note("create " + name());
}

void BannerView::loadAd(const AdRequest& /*request*/) {
    startLoad();
}

void BannerView::show() {
    if (connected()) {
        sdk().note("show " + name());
    }
    shown_ = true;
}

void BannerView::hide() {
    if (connected()) {
        sdk().note("hide " + name());
    }
    shown_ = false;
}

void BannerView::loadFinished(bool ok, const std::string& message) {
    if (ok) {
        // Set before the event, so listeners already see isLoaded() as true; a failed reload
        // leaves it unchanged.
        loaded_ = true;
        OnAdLoaded.raise();
    } else {
        OnAdFailedToLoad.raise(message);
    }
}

}  // namespace fg
