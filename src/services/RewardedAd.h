#pragma once
// The rewarded video of the simulated ads service: it pays only when the player watches it
// to its end. A show uses the loaded ad up; the next show needs a new load.

#include <string>

#include "services/AdsSdk.h"
#include "services/SdkEvent.h"

namespace fg {

class RewardedAd final : public SimulatedAd {
public:
    RewardedAd(AdsSdk& sdk, std::string adUnitId);

    void loadAd(const AdRequest& request);
    /// Shows the loaded video; without one (or with another ad on screen) the show fails
    /// and says so through OnAdFailedToShow.
    void show();
    bool isShowing() const;
    std::string name() const override { return "rewarded"; }

    SdkEvent<> OnAdLoaded;
    SdkEvent<std::string> OnAdFailedToLoad;
    SdkEvent<> OnAdOpening;
    SdkEvent<std::string> OnAdFailedToShow;
    /// Reward type and amount.
    SdkEvent<std::string, double> OnUserEarnedReward;
    SdkEvent<> OnAdClosed;

private:
    void loadFinished(bool ok, const std::string& message) override;
    void finishedByPlayer();
    void closedByPlayer();
    void failShow(std::string message);
    friend class AdsSdk;
};

}  // namespace fg
