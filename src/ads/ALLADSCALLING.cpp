#include "ads/ALLADSCALLING.h"

#include "ads/AdsManager.h"

namespace fg {

FG_REFLECT(ALLADSCALLING, b) {
    b.op("TOPLEFT", &ALLADSCALLING::TOPLEFT);
    b.op("TOPRIGHT", &ALLADSCALLING::TOPRIGHT);
    b.op("TOPcenter", &ALLADSCALLING::TOPcenter);
    b.op("bottomLEFT", &ALLADSCALLING::bottomLEFT);
    b.op("bottomright", &ALLADSCALLING::bottomright);
    b.op("bottomcenter", &ALLADSCALLING::bottomcenter);
    b.op("medium", &ALLADSCALLING::medium);
    b.op("rewarded", &ALLADSCALLING::rewarded);
    b.op("rewardedfailed", &ALLADSCALLING::rewardedfailed);
    b.op("rewardedcomplete", &ALLADSCALLING::rewardedcomplete);
    b.op("showinetrstitial", &ALLADSCALLING::showinetrstitial);
}

namespace {
template <class F>
void withAds(F&& f) {
    if (AdsManager* ads = AdsManager::Instance()) {
        f(*ads);
    }
}
}  // namespace

void ALLADSCALLING::TOPLEFT() {
    withAds([](AdsManager& a) { a.showBannerTopLeft(); });
}
void ALLADSCALLING::TOPRIGHT() {
    withAds([](AdsManager& a) { a.showBannerTopRight(); });
}
void ALLADSCALLING::TOPcenter() {
    withAds([](AdsManager& a) { a.showBannerTopCenter(); });
}
void ALLADSCALLING::bottomLEFT() {
    withAds([](AdsManager& a) { a.showBannerBottomLeft(); });
}
void ALLADSCALLING::bottomright() {
    withAds([](AdsManager& a) { a.showBannerBottomRight(); });
}
void ALLADSCALLING::bottomcenter() {
    withAds([](AdsManager& a) { a.showBannerBottomCenter(); });
}
void ALLADSCALLING::medium() {
    withAds([](AdsManager& a) { a.showBannerMediums(); });
}
void ALLADSCALLING::rewarded() {
    withAds([](AdsManager& a) { a.rewardedvideoAD(); });
}
void ALLADSCALLING::rewardedfailed() {
    withAds([](AdsManager& a) { a.ShowAdmobVexel(); });
}
void ALLADSCALLING::rewardedcomplete() {
    withAds([](AdsManager& a) { a.ShowAdmobVexel(); });
}
void ALLADSCALLING::showinetrstitial() {
    withAds([](AdsManager& a) { a.ShowAdmobVexel(); });
}

}  // namespace fg
