/*
 * Decides the race when the bicycle enters a trigger, then plays out the result in timed steps. A
 * loss shows its banner at once and queues the panel and the sound; a win queues recordProgress,
 * which in turn queues completePanel and freezeRace. The steps are invoked by name, so the strings
 * must match those registered below. Two stored flags, shared with RaceOpponent, settle who was
 * first.
 */
#include "race/Player.h"

#include "audio/Bgsoundscript.h"
#include "level/Level2Enable.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "race/GamePlay.h"
#include "state/Keys.h"
#include "state/SharedState.h"

namespace fg {

FG_REFLECT(Player, b) {
    b.field("script", &Player::script);
    b.op("loseToPanel", &Player::loseToPanel);
    b.op("failedSound", &Player::failedSound);
    b.op("recordProgress", &Player::recordProgress);
    b.op("completePanel", &Player::completePanel);
    b.op("freezeRace", &Player::freezeRace);
}

namespace {

void sound(const World& world, void (Bgsoundscript::*play)()) {
    if (Bgsoundscript* s = Bgsoundscript::Instance(world)) {
        (s->*play)();
    }
}

}  // namespace

// Null when `script` is unset or its object has no GamePlay; callers then skip the banner or panel
// but still run their other steps.
GamePlay* Player::session() const {
    GameObject* s = script.get();
    return s ? s->getComponent<GamePlay>() : nullptr;
}

void Player::start() {
    // The flags live in the store, not in the scene: a 100 left from an earlier race would turn
    // the next finish into a loss.
    prefs().setInt(keys::alreadyFailed, 0);
    prefs().setInt(keys::alreadyCompleted, 0);
}

void Player::onTriggerEnter(Collider& other) {
    if (decided_) {
        return;
    }
    const std::string& tag = other.gameObject()->tag();
    if (tag == "EndPoint") {
        decided_ = true;
        if (prefs().getInt(keys::alreadyFailed) != 0) {
            lose();
        } else {
            win();
        }
    }
    if (tag == "landmine") {
        decided_ = true;
        lose();
    }
}

void Player::lose() {
    if (GamePlay* g = session()) {
        g->losImg();
    }
    invoke("loseToPanel", 1.5f);
    sound(world(), &Bgsoundscript::explusionsoundplay);
    invoke("failedSound", 2);
}

void Player::win() {
    if (GameObject* s = script.get()) {
        if (auto* setup = s->getComponent<Level2Enable>(); setup && setup->PSystem) {
            setup->PSystem->setActive(true);
        }
    }
    if (GamePlay* g = session()) {
        g->winImg();
    }
    sound(world(), &Bgsoundscript::completedsoundplayed);
    // From here on an opponent that reaches the finish no longer sets alreadyFailed.
    prefs().setInt(keys::alreadyCompleted, 100);
    invoke("recordProgress", 1);
}

void Player::loseToPanel() {
    if (GamePlay* g = session()) {
        g->GameFailPanel();
    }
}

void Player::failedSound() {
    sound(world(), &Bgsoundscript::failedsoundplayed);
}

void Player::recordProgress() {
    const int n = GuiManagersShared::lvlNumber;
    Store& p = prefs();
    // With 3 stored, winning level 2 changes nothing, while winning level 4 stores 4 and adds 2 to
    // the score.
    if (n >= p.getInt(keys::levels)) {
        p.setInt(keys::levels, n);
        p.setInt(keys::Completedscore, p.getInt(keys::Completedscore) + 2);
    }
    // Both delays count from this step, itself 1 s after the win: the panel comes at 2.5 s, the
    // freeze at 4.5 s.
    invoke("completePanel", 1.5f);
    invoke("freezeRace", 3.5f);
}

void Player::completePanel() {
    if (GamePlay* g = session()) {
        g->GameCompletePanel();
    }
    sound(world(), &Bgsoundscript::completedsoundplayed);
}

void Player::freezeRace() {
    engine().setTimeScale(0);
}

}  // namespace fg
