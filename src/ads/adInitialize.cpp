#include "ads/adInitialize.h"

#include "ads/AdsManager.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "state/Keys.h"

namespace fg {

void adInitialize::awake() {
    // Scenes left paused or in slow motion come back at normal speed.
    engine().setTimeScale(1);
    if (!initializeOnce) {
        return;
    }
    initializeOnce = false;
    // The first start-up lives as long as the facade, so its half-second banner call is not
    // lost when the start-up scene is left at once.
    engine().dontDestroyOnLoad(gameObject());
    if (AdsManager* ads = AdsManager::Instance(world())) {
        ads->initAdmobBannerMedium(BannerId);
        ads->initAdmobBannerTopLeft(BannerId);
        ads->initAdmobBannerTopRight(BannerId);
        ads->initAdmobBannerBottomLeft(BannerId);
        ads->initAdmobBannerBottomRight(BannerId);
        ads->initAdmobBannerBottomCentre(BannerId);
        ads->initAdmobBannerTopCentre(BannerId);
        ads->initAdmobInterstitial(InterstitialId);
        ads->initrewardedeVideo(admobRewardedVideo);
    } else {
        log().warn("adInitialize: no AdsManager in the loaded scenes, the game runs without ads");
    }
    prefs().setInt(keys::completNext, 20);
    invoke("showAdmobBanner", 0.5f);
}

void adInitialize::showAdmobBanner() {
    AdsManager* ads = AdsManager::Instance(world());
    if (!ads) {
        return;
    }
    ads->showBannerTopRight();
    ads->hideBannerbottomCentre();
    ads->hideBannerbottomLeft();
    ads->hideBannerbottomRight();
    ads->hideBannertopCentre();
    ads->hideBannerMedium();
    ads->hideBannertopLeft();
}

FG_REFLECT(adInitialize, b) {
    b.field("BannerId", &adInitialize::BannerId);
    b.field("InterstitialId", &adInitialize::InterstitialId);
    b.field("admobRewardedVideo", &adInitialize::admobRewardedVideo);
    b.op("showAdmobBanner", &adInitialize::showAdmobBanner);
}

}  // namespace fg
