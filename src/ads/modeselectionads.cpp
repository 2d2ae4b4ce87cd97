/*
 * Swaps two banners through the ads facade on every enable; without a facade it does nothing.
 */
#include "ads/modeselectionads.h"

#include "ads/AdsManager.h"

namespace fg {

FG_REFLECT(modeselectionads, b) {
    (void)b;
}

void modeselectionads::onEnable() {
    if (AdsManager* ads = AdsManager::Instance(world())) {
        ads->showBannerMediums();
        ads->hideBannerbottomLeft();
    }
}

}  // namespace fg
