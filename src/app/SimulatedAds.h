#pragma once
// The simulated ads as the window draws them: which placeholders show, and the player's
// taps on a full-screen ad's close button. A rewarded video runs for a few seconds of real
// time; closing it before the end earns nothing.

#include <string>

#include "render/AdOverlay.h"
#include "services/AdsSdk.h"

namespace fg {

class Engine;

class SimulatedAds final : public AdOverlay {
public:
    /// Seconds a rewarded video plays before it may be closed with its reward.
    static constexpr double kRewardedSeconds = AdsSdk::kRewardedSeconds;

    /// The ads of the game whose engine is `engine`.
    explicit SimulatedAds(const Engine& engine) : engine_(engine) {}

    bool bannerVisible(BannerSlot slot) const override;
    bool interstitialShowing() const override;
    bool rewardedShowing() const override;
    int rewardedSecondsLeft() const override;

    /// Whether a full-screen ad covers the game (it takes every tap).
    bool covering() const { return interstitialShowing() || rewardedShowing(); }
    /// A tap at screen pixel (x, y) (origin bottom-left) while an ad covers the game:
    /// closes it when the tap is on its close button. Returns whether the ad took the tap.
    bool tap(int x, int y, int screenWidth, int screenHeight);
    /// A key going down while an ad may cover the game, as the ads service takes it (see
    /// AdsSdk::keyDown): the back key closes the ad, and once its close button shows Enter
    /// or the pad's A do too (a rewarded video then pays, as a tap on the button would).
    /// Returns whether the ad had the key: every key, while one covers the game.
    bool key(const std::string& name);

private:
    /// The ads service of the game on screen, if it has one.
    AdsSdk* sdk() const;

    const Engine& engine_;
};

}  // namespace fg
