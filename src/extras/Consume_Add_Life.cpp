/*
 * Mirrors the lives service on screen and raises a notice once when the count of lives enters a
 * notable range. Each frame, update pays a pending video reward, then maps the count to a notice
 * state. The onetime latch keeps a notice from being raised again every frame, so one hidden by
 * clodebtn stays hidden. The life buttons change the count through the service, and the result
 * reaches the texts and the notice on a later update. Messages for the lives alert go out as
 * "done" strings in the preferences store.
 */
#include "extras/Consume_Add_Life.h"

#include <cstdlib>

#include "ads/AdsManager.h"
#include "audio/Bgsoundscript.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "services/LivesService.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(Consume_Add_Life, b) {
    b.field("LivesText", &Consume_Add_Life::LivesText);
    b.field("TimeToNextLifeText", &Consume_Add_Life::TimeToNextLifeText);
    b.field("lifechecker", &Consume_Add_Life::lifechecker);
    b.field("life_failed", &Consume_Add_Life::life_failed);
    b.field("life_success", &Consume_Add_Life::life_success);
    b.field("onetime", &Consume_Add_Life::onetime);
    b.op("consume_life", &Consume_Add_Life::consume_life);
    b.op("add_life", &Consume_Add_Life::add_life);
    b.op("full_life", &Consume_Add_Life::full_life);
    b.op("REWARDEDVIDEO", &Consume_Add_Life::REWARDEDVIDEO);
    b.op("clodebtn", &Consume_Add_Life::clodebtn);
}

namespace {

void setShown(const Ref<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) {
        g->setActive(shown);
    }
}

}  // namespace

Consume_Add_Life::Notice Consume_Add_Life::noticeFor(int lives) {
    if (lives <= 0) {
        return Notice::OutOfLives;
    }
    // One or two lives raise no notice, and passing through them clears the latch in update: going
    // 0, 1, 2, 3 raises one notice at 0 and another at 3.
    return lives >= 3 ? Notice::LivesAvailable : Notice::Neutral;
}

void Consume_Add_Life::start() {
    // Lets the first update raise a notice, whatever value the field was given before.
    onetime = false;
}

void Consume_Add_Life::update() {
    // A game always has its lives service; a bare test world has none to show.
    LivesService* service = world().system<LivesService>();
    if (!service) {
        return;
    }
    LivesService& lives = *service;
    const std::string count = lives.livesText();
    if (Text* t = LivesText.get()) {
        t->text = count;
    }
    if (Text* t = TimeToNextLifeText.get()) {
        t->text = lives.timeToNextLifeText();
    }
    Store& st = prefs();
    // The flag is taken down before the life is given, so one reward pays one life. The count was
    // read above, so the new life shows from the next frame at the earliest.
    if (st.getString(keys::lifeRewarded) == "done") {
        st.setString(keys::lifeRewarded, "no");
        lives.giveLife();
    }
    // atoi reads leading digits only: text that does not start with a number counts as 0 and lands
    // in OutOfLives.
    switch (noticeFor(std::atoi(count.c_str()))) {
        case Notice::Neutral:
            setShown(lifechecker, false);
            setShown(life_failed, false);
            setShown(life_success, false);
            onetime = false;
            break;
        case Notice::OutOfLives:
            if (!onetime) {
                setShown(lifechecker, true);
                setShown(life_failed, true);
                setShown(life_success, false);
                onetime = true;
                st.setString(keys::failedsprite, "done");
            }
            break;
        case Notice::LivesAvailable:
            if (!onetime) {
                setShown(lifechecker, false);
                setShown(life_failed, false);
                setShown(life_success, true);
                onetime = true;
                st.setString(keys::successsprite, "done");
            }
            break;
    }
}

void Consume_Add_Life::consume_life() {
    playClick(world());
    if (LivesService* lives = world().system<LivesService>()) {
        lives->consumeLife();
    }
}

void Consume_Add_Life::add_life() {
    playClick(world());
    if (LivesService* lives = world().system<LivesService>()) {
        lives->giveLife();
    }
}

void Consume_Add_Life::full_life() {
    playClick(world());
    // Filling can jump from 0 to 3 or more without passing through 1 or 2, so the latch has to be
    // cleared here for update to raise the new notice.
    onetime = false;
    prefs().setString(keys::successsprite, "done");
    if (LivesService* lives = world().system<LivesService>()) {
        lives->fillLives();
    }
}

void Consume_Add_Life::REWARDEDVIDEO() {
    playClick(world());
    // Written even when no video is ready: the next earned reward pays the life.
    prefs().setInt(keys::freecash, 30);
    if (AdsManager* ads = AdsManager::Instance(world())) {
        ads->rewardedvideoAD();
    }
}

void Consume_Add_Life::clodebtn() {
    playClick(world());
    setShown(lifechecker, false);
    setShown(life_failed, false);
    setShown(life_success, false);
}

}  // namespace fg
