/*
 * Chooses between the privacy notice and the splash by one stored value, newpp. start reads it,
 * and accept_policy sets it to 1 and swaps the two objects within the same scene. Declining only
 * opens the policy page, so the notice stays up.
 */
#include "flow/splashscene.h"

#include "ads/AdsManager.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "state/GameSettings.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(splashscene, b) {
    b.field("splashload", &splashscene::splashload);
    b.field("privacyloadgo", &splashscene::privacyloadgo);
    b.op("accept_policy", &splashscene::accept_policy);
    b.op("declined_policy", &splashscene::declined_policy);
}

namespace {
void setActive(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) {
        g->setActive(on);
    }
}
}  // namespace

void splashscene::start() {
    Store& st = prefs();
    if (!st.hasKey(keys::newpp)) {
        st.setInt(keys::newpp, 0);
    }
    // Any value but 0 counts as accepted; a first run has just stored 0 and gets the notice.
    if (st.getInt(keys::newpp) != 0) {
        setActive(splashload, true);
        setActive(privacyloadgo, false);
        st.setInt(keys::newpp, 1);
    } else {
        setActive(splashload, false);
        setActive(privacyloadgo, true);
    }
}

void splashscene::accept_policy() {
    setActive(splashload, true);
    setActive(privacyloadgo, false);
    prefs().setInt(keys::newpp, 1);
    // Ads are requested only after the acceptance is stored.
    if (AdsManager* ads = AdsManager::Instance(world())) {
        ads->ShowInterstitail();
        ads->showBannerMediums();
    }
}

void splashscene::declined_policy() {
    Engine& e = engine();
    e.application().openUrl(e.settings().get(settings::privacyUrl));
}

}  // namespace fg
