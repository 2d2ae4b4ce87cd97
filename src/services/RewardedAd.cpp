/*
 * Takes a rewarded video from load to reward. Unlike the interstitial, a refused show is reported,
 * through failShow(). Watching to the end queues the reward and then goes on into
 * closedByPlayer(), which on its own pays nothing.
 */
#include "services/RewardedAd.h"

namespace fg {

RewardedAd::RewardedAd(AdsSdk& sdk, std::string adUnitId) : SimulatedAd(sdk, std::move(adUnitId)) {
    sdk.note("create " + name());
}

void RewardedAd::loadAd(const AdRequest& /*request*/) {
    startLoad();
}

void RewardedAd::show() {
    if (!connected()) {
        return;
    }
    AdsSdk& sdk = this->sdk();
    sdk.note("show " + name());
    if (!loaded_) {
        failShow("The ad is not ready to be shown.");
        return;
    }
    if (sdk.showing()) {
        failShow("Another full-screen ad is showing.");
        return;
    }
    // Spent before the sdk is asked for a failure, so a show that fails this way needs a new load,
    // while one refused because of another ad keeps its video.
    loaded_ = false;
    if (auto failure = sdk.takeShowFailure()) {
        failShow(std::move(*failure));
        return;
    }
    sdk.nowShowing(serial());
    later(0, [](SimulatedAd& ad) { static_cast<RewardedAd&>(ad).OnAdOpening.raise(); });
}

bool RewardedAd::isShowing() const {
    return connected() && sdk().showing_ == serial();
}

void RewardedAd::loadFinished(bool ok, const std::string& message) {
    if (ok) {
        loaded_ = true;
        OnAdLoaded.raise();
    } else {
        OnAdFailedToLoad.raise(message);
    }
}

void RewardedAd::finishedByPlayer() {
    if (!connected()) {
        return;
    }
    AdsSdk& sdk = this->sdk();
    // The reward is copied now, so a later change of the sdk's settings does not alter what was
    // earned.
    later(0, [type = sdk.rewardType(), amount = sdk.rewardAmount()](SimulatedAd& ad) {
        static_cast<RewardedAd&>(ad).OnUserEarnedReward.raise(type, amount);
    });
    closedByPlayer();
}

void RewardedAd::closedByPlayer() {
    later(0, [](SimulatedAd& ad) { static_cast<RewardedAd&>(ad).OnAdClosed.raise(); });
}

void RewardedAd::failShow(std::string message) {
    later(0, [message = std::move(message)](SimulatedAd& ad) {
        static_cast<RewardedAd&>(ad).OnAdFailedToShow.raise(message);
    });
}

}  // namespace fg
