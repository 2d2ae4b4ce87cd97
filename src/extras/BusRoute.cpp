/*
 * Runs a bus route: start() picks a stretch of the town's stops from the mode and level, update()
 * waits for the bus to stand in the current bay, pays the fare and moves on, and finish() adds the
 * bonus and unlocks. currentStop counts within the route, and stopAt() adds first_ to find the
 * stop in the town's list. Completion and a wreck both end the work of update().
 */
#include "extras/BusRoute.h"

#include <algorithm>

#include "ads/AdsManager.h"
#include "audio/Bgsoundscript.h"
#include "extras/BusStop.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "state/Keys.h"
#include "state/SharedState.h"

namespace fg {

FG_REFLECT(BusRoute, b) {
    b.field("bus", &BusRoute::bus);
    b.field("stops", &BusRoute::stops);
    b.field("controls", &BusRoute::controls);
    b.field("hud", &BusRoute::hud);
    b.field("stopText", &BusRoute::stopText);
    b.field("fareText", &BusRoute::fareText);
    b.field("completePanel", &BusRoute::completePanel);
    b.field("completeText", &BusRoute::completeText);
    b.field("wreckedPanel", &BusRoute::wreckedPanel);
    b.field("pausePanel", &BusRoute::pausePanel);
    b.field("stopCount", &BusRoute::stopCount);
    b.field("currentStop", &BusRoute::currentStop);
    b.field("fares", &BusRoute::fares);
    b.field("dwell", &BusRoute::dwell);
    b.field("finished", &BusRoute::finished);
    b.op("Next", &BusRoute::Next);
    b.op("Showroom", &BusRoute::Showroom);
    b.op("Retry", &BusRoute::Retry);
    b.op("Pause", &BusRoute::Pause);
    b.op("Resume", &BusRoute::Resume);
    b.op("showWrecked", &BusRoute::showWrecked);
}

namespace {

void setShown(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) {
        g->setActive(on);
    }
}

}  // namespace

// The route has one stop more than the level number, at most the whole town. Mode 3 starts at the
// third stop, or earlier if the route would run past the end. In a town of 5, level 3 gives 4
// stops; mode 3 then starts at min(2, 5 - 4) = 1 and covers indices 1 to 4.
void BusRoute::routeOf(int mode, int level, int stopsInTown, int& first, int& count) {
    count = std::clamp(1 + std::max(level, 1), 2, std::max(stopsInTown, 1));
    count = std::min(count, stopsInTown);
    first = mode == 3 ? std::min(2, stopsInTown - count) : 0;
}

// Takes an index within the route. Outside the town's list, or where an entry holds no object, the
// answer is nullptr, which callers must check.
GameObject* BusRoute::stopAt(int i) const {
    const int at = first_ + i;
    return at >= 0 && at < static_cast<int>(stops.size()) ? stops[static_cast<size_t>(at)].get()
                                                          : nullptr;
}

void BusRoute::start() {
    engine().setTimeScale(1);
    // Clears the flag that Next() raised on the way to this route.
    GameManagerShared::isnext = false;
    const int mode = prefs().getInt(keys::Mode);
    routeOf(mode, MainMenuManagerShared::LevelSelected, static_cast<int>(stops.size()), first_,
            stopCount);
    // Only this route's stops have passengers waiting.
    for (int i = 0; i < static_cast<int>(stops.size()); ++i) {
        GameObject* s = stops[static_cast<size_t>(i)].get();
        auto* stop = s ? s->getComponent<BusStop>() : nullptr;
        if (stop && stop->passengers) {
            // Here i runs over the whole town, not the route, so the range is shifted by first_:
            // with first_ 1 and stopCount 4, stops 1 to 4 show passengers.
            stop->passengers->setActive(i >= first_ && i < first_ + stopCount);
        }
    }
    currentStop = 0;
    fares = 0;
    markCurrent();
    showProgress();
    // The driving layout of the banners: only the top centre one, clear of the controls.
    if (AdsManager* a = AdsManager::Instance(world())) {
        a->hideBannerbottomLeft();
        a->hideBannerbottomRight();
        a->hideBannertopLeft();
        a->hideBannertopRight();
        a->hideBannerbottomCentre();
        a->hideBannerMedium();
        a->showBannerTopCenter();
    }
}

// Moves the "CheckPoint" tag to the current stop and takes it off the route's others, so it has to
// run after each change of currentStop that leaves a stop to reach.
void BusRoute::markCurrent() {
    for (int i = 0; i < stopCount; ++i) {
        if (GameObject* s = stopAt(i)) {
            s->setTag(i == currentStop ? "CheckPoint" : "Untagged");
        }
    }
}

Vec3 BusRoute::busPosition() const {
    GameObject* b = bus.get();
    return b ? b->transform().position() : Vec3{};
}

// A bus that is missing or has no Rigidbody counts as standing still.
float BusRoute::busSpeed() const {
    GameObject* b = bus.get();
    auto* rb = b ? b->getComponent<Rigidbody>() : nullptr;
    return rb ? rb->velocity().length() : 0.0f;
}

void BusRoute::showProgress() {
    if (Text* t = stopText.get()) {
        // currentStop starts at 0 and the text at 1, so the first of three stops reads "STOP 1 /
        // 3".
        t->text = finished ? "ROUTE DONE"
                           : "STOP " + std::to_string(std::min(currentStop + 1, stopCount)) +
                                 " / " + std::to_string(stopCount);
    }
    if (Text* t = fareText.get()) {
        t->text = "FARES " + std::to_string(fares);
    }
}

void BusRoute::update() {
    if (finished || wrecked_) {
        return;
    }
    if (prefs().getString(keys::innocentinjured) == "healthfinished") {
        // Set at once, so the panel is scheduled a single time although the stored value may stay.
        // The method is invoked by name, so renaming it means changing this string too.
        wrecked_ = true;
        invoke("showWrecked", 1);
        return;
    }
    GameObject* s = stopAt(currentStop);
    auto* stop = s ? s->getComponent<BusStop>() : nullptr;
    if (!stop) {
        return;
    }
    // Only an unbroken stay counts: leaving the bay or reaching speed 1 sends the count back to 0.
    if (stop->inBay(busPosition()) && busSpeed() < 1.0f) {
        dwell += time().deltaTime;
    } else {
        dwell = 0;
    }
    if (dwell < kDwell) {
        return;
    }
    dwell = 0;
    stop->board();
    fares += kFare;
    // The score is stored at each stop, so fares already earned remain when the route later ends
    // in a wreck or a retry.
    prefs().setInt(keys::Score, prefs().getInt(keys::Score) + kFare);
    if (Bgsoundscript* snd = Bgsoundscript::Instance(world())) {
        snd->hornsoundplay();
    }
    // Advanced before the test, so currentStop equals stopCount once the last stop is served.
    // showProgress() comes after finish() because it reads the finished flag.
    ++currentStop;
    if (currentStop >= stopCount) {
        finish();
    } else {
        markCurrent();
    }
    showProgress();
}

void BusRoute::finish() {
    finished = true;
    fares += kRouteBonus;
    Store& p = prefs();
    p.setInt(keys::Score, p.getInt(keys::Score) + kRouteBonus);
    // The level set's next level opens: the showroom opens buttons 0 to the counter.
    const int mode = p.getInt(keys::Mode);
    if (mode == 1 || mode == 3) {
        const std::string key = keys::levelsUnlockedKey(mode);
        // The maximum keeps a replay of an early level from locking later ones: level 2 with a
        // counter of 4 leaves 4, while level 3 with a counter of 2 gives 3.
        p.setInt(key, std::max(p.getInt(key), MainMenuManagerShared::LevelSelected));
    }
    setShown(controls, false);
    setShown(completePanel, true);
    if (Text* t = completeText.get()) {
        t->text = "Fares and bonus: " + std::to_string(fares);
    }
    if (Bgsoundscript* snd = Bgsoundscript::Instance(world())) {
        snd->completedsoundplayed();
    }
}

void BusRoute::showWrecked() {
    setShown(controls, false);
    setShown(wreckedPanel, true);
    if (Bgsoundscript* snd = Bgsoundscript::Instance(world())) {
        snd->failedsoundplayed();
    }
}

// Loads the same scene as Showroom(); the raised isnext flag is the only difference.
void BusRoute::Next() {
    playClick(world());
    GameManagerShared::isnext = true;
    engine().setTimeScale(1);
    engine().loadScene("BusShowroom");
}

void BusRoute::Showroom() {
    playClick(world());
    engine().setTimeScale(1);
    engine().loadScene("BusShowroom");
}

// Reloading the active scene builds the route anew from start(), with no fares and the first stop
// current.
void BusRoute::Retry() {
    playClick(world());
    engine().setTimeScale(1);
    engine().loadScene(engine().activeScene().buildIndex());
}

void BusRoute::Pause() {
    playClick(world());
    setShown(pausePanel, true);
    setShown(controls, false);
    // Game time almost stops but does not reach 0. Resume() and every button here that loads a
    // scene set it back to 1, and a new way out of the pause must do so too.
    engine().setTimeScale(0.0001f);
}

void BusRoute::Resume() {
    playClick(world());
    setShown(pausePanel, false);
    setShown(controls, true);
    engine().setTimeScale(1);
}

}  // namespace fg
