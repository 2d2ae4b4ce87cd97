#pragma once
// The ad facade: the one object of the process that talks to the ads SDK. It owns the seven
// banner slots, the interstitial and the rewarded video, creates and loads them once at
// start-up (fed by adInitialize), shows and hides banners by slot, shows the full-screen
// ads, asks for the next ad after one has been closed, and logs every SDK event. Screens
// reach it through AdsManager::Instance(world), one facade per game.

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "services/BannerView.h"
#include "services/InterstitialAd.h"
#include "services/RewardedAd.h"

namespace fg {

class AdsManager : public Component {
    FG_COMPONENT(AdsManager)
public:
    /// The live facade of `world` (the first one made registers itself there); when there
    /// is none yet, the first AdsManager of the loaded scenes, which is then kept across
    /// scene loads. Null when no scene holds one.
    static AdsManager* Instance(World& world);

    // The ad objects live as long as the facade; a slot not created yet is empty.
    std::unique_ptr<InterstitialAd> interstitial;
    std::unique_ptr<BannerView> bannerViewmedium;
    std::unique_ptr<BannerView> bannerViewbottomLeft;
    std::unique_ptr<BannerView> bannerViewbottomRight;
    std::unique_ptr<BannerView> bannerViewbottomCentre;
    std::unique_ptr<BannerView> bannerViewtopLeft;
    std::unique_ptr<BannerView> bannerViewtopRight;
    std::unique_ptr<BannerView> bannerViewtopCentre;
    /// Show the interstitial as soon as the next one has loaded.
    bool showAdmobInsterstitial = false;
    std::unique_ptr<RewardedAd> rewardedAd;

    void awake() override;

    // Banner slots: each init creates the slot's banner view and loads it.
    void initAdmobBannerTopLeft(const std::string& adUnitId);
    void initAdmobBannerTopRight(const std::string& adUnitId);
    void initAdmobBannerTopCentre(const std::string& adUnitId);
    void initAdmobBannerBottomLeft(const std::string& adUnitId);
    void initAdmobBannerBottomRight(const std::string& adUnitId);
    void initAdmobBannerBottomCentre(const std::string& adUnitId);
    void initAdmobBannerMedium(const std::string& adUnitId);

    void showBannerTopLeft();
    void showBannerTopRight();
    void showBannerTopCenter();
    void showBannerBottomLeft();
    void showBannerBottomRight();
    void showBannerBottomCenter();
    void showBannerMediums();

    void hideBannertopLeft();
    void hideBannertopRight();
    void hideBannertopCentre();
    void hideBannerbottomLeft();
    void hideBannerbottomRight();
    void hideBannerbottomCentre();
    void hideBannerMedium();

    // Full-screen ads.
    void initAdmobInterstitial(const std::string& adUnitId);
    void initrewardedeVideo(const std::string& adUnitId);
    /// Shows the interstitial, or shows it as soon as one has loaded.
    void ShowInterstitail();
    /// Shows the interstitial if one is loaded, else asks for one for the next call.
    void ShowAdmobVexel();
    void showAdmob();
    void showVexel();
    void showVexelAdmob();
    /// Drops a pending ShowInterstitail.
    void HideAdmobInterstitial();
    /// Shows the rewarded video if one is loaded, else asks for one; the caller has
    /// written the reward kind already.
    void rewardedvideoAD();

    /// The rewarded video paid out.
    void HandleUserEarnedReward(const std::string& type, double amount);
    /// After a skipped level: back to the main menu 26 frames later.
    Routine lvlLoad();

private:
    /// The ads service of the game; nullptr, with a warning, when it has none.
    AdsSdk* sdk();
    void requestInterstitial();
    void requestrewarded();
    /// Replaces a slot's banner view by a new one and loads it.
    void initBanner(std::unique_ptr<BannerView>& slot, const std::string& adUnitId, AdSize size,
                    AdPosition position);

    /// The request listeners go onto each interstitial object once.
    bool interstitialRequestListeners_ = false;
};

}  // namespace fg
