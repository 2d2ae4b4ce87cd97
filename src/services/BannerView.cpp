#include "services/BannerView.h"

namespace fg {

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : SimulatedAd(std::move(adUnitId)), size_(size), position_(position) {
    AdsSdk::instance().note("create " + name());
}

void BannerView::loadAd(const AdRequest& /*request*/) {
    startLoad();
}

void BannerView::show() {
    if (connected()) {
        AdsSdk::instance().note("show " + name());
    }
    shown_ = true;
}

void BannerView::hide() {
    if (connected()) {
        AdsSdk::instance().note("hide " + name());
    }
    shown_ = false;
}

void BannerView::loadFinished(bool ok, const std::string& message) {
    if (ok) {
        loaded_ = true;
        OnAdLoaded.raise();
    } else {
        OnAdFailedToLoad.raise(message);
    }
}

}  // namespace fg
