#include "extras/LIFEALERT.h"

#include "platform/core/Time.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(LIFEALERT, b) {
    b.field("LifeAlertSUCESS", &LIFEALERT::LifeAlertSUCESS);
    b.field("LifeAlertFail", &LIFEALERT::LifeAlertFail);
    b.field("FadeOutSpeed", &LIFEALERT::FadeOutSpeed);
    b.field("img", &LIFEALERT::img);
}

namespace {

void setShown(const Ref<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) {
        g->setActive(shown);
    }
}

}  // namespace

void LIFEALERT::start() {
    img = gameObject()->getComponent<Image>();
}

void LIFEALERT::onEnable() {
    Store& st = prefs();
    // One message at a time: the other one, shown by an earlier alert, goes down.
    if (st.getString(keys::successsprite) == "done") {
        setShown(LifeAlertFail, false);
        setShown(LifeAlertSUCESS, true);
        st.setString(keys::successsprite, "no");
    } else if (st.getString(keys::failedsprite) == "done") {
        setShown(LifeAlertSUCESS, false);
        setShown(LifeAlertFail, true);
        st.setString(keys::failedsprite, "no");
    }
    startRoutine(fadeOut());
}

Routine LIFEALERT::fadeOut() {
    float alpha = 1;
    // An earlier fade switched the image off; this one shows it again from full.
    bool switchedOn = false;
    while (true) {
        Image* image = img.get();
        if (!image) {
            co_await nextFrame();  // not looked up yet: wait without fading
            continue;
        }
        if (!switchedOn) {
            image->setEnabled(true);
            switchedOn = true;
        }
        if (alpha <= 0) {
            image->setEnabled(false);
            image->color = Color(1, 1, 1, 0);
            co_return;
        }
        image->color = Color(1, 1, 1, alpha);
        alpha -= FadeOutSpeed * time().deltaTime;
        co_await nextFrame();
    }
}

}  // namespace fg
