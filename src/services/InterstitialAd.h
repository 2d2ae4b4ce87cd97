#pragma once
// The full-screen interstitial of the simulated ads service. A show uses the loaded ad up;
// the next show needs a new load.

#include <string>

#include "services/AdsSdk.h"
#include "services/SdkEvent.h"

namespace fg {

class InterstitialAd final : public SimulatedAd {
public:
    InterstitialAd(AdsSdk& sdk, std::string adUnitId);

    void loadAd(const AdRequest& request);
    /// Shows the loaded ad; does nothing when none is loaded or another ad is on screen.
    void show();
    bool isShowing() const;
    std::string name() const override { return "interstitial"; }

    SdkEvent<> OnAdLoaded;
    SdkEvent<std::string> OnAdFailedToLoad;
    SdkEvent<> OnAdOpening;
    SdkEvent<> OnAdClosed;

private:
    void loadFinished(bool ok, const std::string& message) override;
    void closedByPlayer();
    friend class AdsSdk;
};

}  // namespace fg
