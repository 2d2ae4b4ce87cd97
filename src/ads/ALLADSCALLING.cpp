/*
 * Exposes the ad facade as parameterless operations that can be bound by name. Every handler goes
 * through withAds, which looks the facade up at the time of the call, so no pointer to it is kept
 * here.
 */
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
// Runs the callback on the facade if the world has one; otherwise the press does nothing. Instance
// may also register a facade it finds, so the first press can have that side effect.
template <class F>
void withAds(World& world, F&& f) {
    if (AdsManager* ads = AdsManager::Instance(world)) {
        f(*ads);
    }
}
}  // namespace

// The banner handlers only show a banner already created by the matching init call on the facade;
// an empty slot is left alone.
void ALLADSCALLING::TOPLEFT() {
    withAds(world(), [](AdsManager& a) { a.showBannerTopLeft(); });
}
void ALLADSCALLING::TOPRIGHT() {
    withAds(world(), [](AdsManager& a) { a.showBannerTopRight(); });
}
void ALLADSCALLING::TOPcenter() {
    withAds(world(), [](AdsManager& a) { a.showBannerTopCenter(); });
}
void ALLADSCALLING::bottomLEFT() {
    withAds(world(), [](AdsManager& a) { a.showBannerBottomLeft(); });
}
void ALLADSCALLING::bottomright() {
    withAds(world(), [](AdsManager& a) { a.showBannerBottomRight(); });
}
void ALLADSCALLING::bottomcenter() {
    withAds(world(), [](AdsManager& a) { a.showBannerBottomCenter(); });
}
void ALLADSCALLING::medium() {
    withAds(world(), [](AdsManager& a) { a.showBannerMediums(); });
}
// Because no reward kind is set here, what a finished video grants depends on the freecash value
// already in the store.
void ALLADSCALLING::rewarded() {
    withAds(world(), [](AdsManager& a) { a.rewardedvideoAD(); });
}
// This and the two handlers below make the same call: show the interstitial if it is loaded,
// otherwise request one.
void ALLADSCALLING::rewardedfailed() {
    withAds(world(), [](AdsManager& a) { a.ShowAdmobVexel(); });
}
void ALLADSCALLING::rewardedcomplete() {
    withAds(world(), [](AdsManager& a) { a.ShowAdmobVexel(); });
}
void ALLADSCALLING::showinetrstitial() {
    withAds(world(), [](AdsManager& a) { a.ShowAdmobVexel(); });
}

}  // namespace fg
