#pragma once
// A banner of the simulated ads service. Like a real banner view it appears on its own once
// an ad has loaded, unless it has been hidden.

#include <string>

#include "services/AdsSdk.h"
#include "services/SdkEvent.h"

namespace fg {

class BannerView final : public SimulatedAd {
public:
    BannerView(AdsSdk& sdk, std::string adUnitId, AdSize size, AdPosition position);

    void loadAd(const AdRequest& request);
    void show();
    void hide();
    /// On screen: shown and an ad has loaded.
    bool isVisible() const { return shown_ && loaded_; }
    /// Shown or hidden, as the last show / hide left it (shown when created).
    bool isShown() const { return shown_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    std::string name() const override { return bannerSlotName(size_, position_); }

    SdkEvent<> OnAdLoaded;
    SdkEvent<std::string> OnAdFailedToLoad;

private:
    void loadFinished(bool ok, const std::string& message) override;

    AdSize size_;
    AdPosition position_;
    bool shown_ = true;
};

}  // namespace fg
