/*
 * Runs the simulated ads service: ad objects register under a serial, their calls queue closures,
 * and the engine's pump hands due closures back to the ads at a frame boundary. Pending events
 * hold a serial instead of a pointer, and find() turns it back into an ad, so a destroyed ad
 * simply stops receiving. Full-screen ads share the single showing_ serial, which key handling,
 * tap hit tests and the player's finish and close actions all consult. Until attach() gives the
 * service an engine, nothing here pumps the queue.
 */
#include "services/AdsSdk.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "services/AdPlacement.h"
#include "services/BannerView.h"
#include "services/InterstitialAd.h"
#include "services/RewardedAd.h"

namespace fg {

namespace {

// Events are due when their real time has come; a little slack keeps sums of frame times
// from missing a due time by a rounding error.
constexpr double kDueSlack = 1e-9;

}  // namespace

std::string bannerSlotName(AdSize size, AdPosition position) {
    // A medium rectangle has one slot whatever its position, so the position is ignored.
    if (size == AdSize::MediumRectangle) {
        return "medium";
    }
    switch (position) {
        case AdPosition::Top:
            return "topcentre";
        case AdPosition::Bottom:
            return "bottomcentre";
        case AdPosition::TopLeft:
            return "topleft";
        case AdPosition::TopRight:
            return "topright";
        case AdPosition::BottomLeft:
            return "bottomleft";
        case AdPosition::BottomRight:
            return "bottomright";
    }
    // Reached only by a value outside the enum; the name is not in bannerSlots().
    return "banner";
}

// --- SimulatedAd ---------------------------------------------------------------------------

SimulatedAd::SimulatedAd(AdsSdk& sdk, std::string adUnitId)
    : sdk_(&sdk), serial_(sdk.nextSerial_++), adUnitId_(std::move(adUnitId)) {
    // The map does not own the ad; the destructor takes the entry out again.
    sdk.ads_[serial_] = this;
}

SimulatedAd::~SimulatedAd() {
    if (!sdk_) {
        return;
    }
    AdsSdk& sdk = *sdk_;
    sdk.ads_.erase(serial_);
    if (sdk.showing_ == serial_) {
        sdk.showing_ = 0;
    }
    // Removes what still waits in queue_; events pump() has already moved out are caught by its
    // own find().
    std::erase_if(sdk.queue_, [this](const AdsSdk::Pending& p) { return p.serial == serial_; });
}

void SimulatedAd::startLoad() {
    if (!connected()) {
        return;
    }
    AdsSdk& sdk = *sdk_;
    // Noted before the check below, so a joined load still appears in the journal although it uses
    // up no forced failure.
    sdk.note("load " + name());
    if (loading_) {
        return;
    }
    loading_ = true;
    AdsSdk::Outcome outcome = sdk.nextLoadOutcome();
    later(sdk.loadDelay(), [outcome](SimulatedAd& ad) {
        // Cleared before the result is reported, so a listener that loads again from its handler
        // starts a new load instead of joining the finished one.
        ad.loading_ = false;
        ad.loadFinished(outcome.ok, outcome.message);
    });
}

void SimulatedAd::later(double delay, std::function<void(SimulatedAd&)> deliver) {
    if (sdk_) {
        sdk_->post(serial_, delay, std::move(deliver));
    }
}

// --- AdsSdk --------------------------------------------------------------------------------

AdsSdk::~AdsSdk() {
    // Ads may outlive the service. With sdk_ null, connected() turns false and their destructors
    // leave the freed map alone.
    for (auto& [serial, ad] : ads_) {
        ad->sdk_ = nullptr;
    }
}

bool AdsSdk::attach(Engine& engine) {
    // Attaching the same engine again succeeds without registering the pump and the input hooks a
    // second time.
    if (engine_) {
        return engine_ == &engine;
    }
    engine_ = &engine;
    // The engine may run on after the service is gone (a test's): its pump then does nothing.
    engine.addServicePump([this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired()) {
            pump(engine_->time().realtimeSinceStartup, engine_->time().frameCount);
        }
    });
    engine.ui().setOverlayHitTest([this, alive = std::weak_ptr<bool>(alive_)](Vec2 p) {
        if (alive.expired()) {
            return std::string();
        }
        return adAt(p, engine_->input().screenWidth(), engine_->input().screenHeight());
    });
    engine.input().setKeyFilter(
        [this, alive = std::weak_ptr<bool>(alive_)](const std::string& key) {
            return !alive.expired() && keyDown(key);
        });
    return true;
}

bool AdsSdk::keyDown(const std::string& key) {
    if (!interstitialShowing() && !rewardedShowing()) {
        return false;
    }
    // While a rewarded video still has seconds left, back closes it without the reward and accept
    // does nothing, yet the key is swallowed either way.
    const bool back = key == "escape" || key == "pad:b";
    const bool accept = key == "return" || key == "pad:a";
    // The key itself is the player's input a recording holds: nobody else is told.
    if (rewardedShowing() && rewardedSecondsLeft() == 0 && (back || accept)) {
        finishRewardedAd();  // watched to the end
    } else if (back || (accept && interstitialShowing())) {
        closeShowingAd();
    }
    return true;
}

int AdsSdk::rewardedSecondsLeft() const {
    if (!rewardedShowing()) {
        return 0;
    }
    const double now = engine_ ? engine_->time().realtimeSinceStartup : shownAt_;
    const double left = kRewardedSeconds - (now - shownAt_);
    // Rounded up, so 0 appears only once the full time has played: shown at 10.0, it reads 3 at
    // 12.3 (2.7 left) and 0 at 15.0.
    return left > 0 ? static_cast<int>(std::ceil(left)) : 0;
}

void AdsSdk::nowShowing(uint64_t serial) {
    showing_ = serial;
    // The start of the countdown in rewardedSecondsLeft().
    shownAt_ = engine_ ? engine_->time().realtimeSinceStartup : 0;
}

void AdsSdk::failNextLoads(int count, std::string message) {
    // Replaces any failures still outstanding instead of adding to them; a negative count clears
    // them.
    forcedLoadFailures_ = std::max(0, count);
    forcedLoadMessage_ = std::move(message);
}

void AdsSdk::failNextShow(std::string message) {
    forcedShowFailure_ = std::move(message);
}

void AdsSdk::setReward(std::string type, double amount) {
    rewardType_ = std::move(type);
    rewardAmount_ = amount;
}

bool AdsSdk::finishRewarded() {
    // The listener is told here and not in finishRewardedAd(), which keyDown() calls directly, so
    // a key press is not reported twice in a recording.
    if (!finishRewardedAd()) {
        return false;
    }
    if (playerListener_) {
        playerListener_("finish");
    }
    return true;
}

bool AdsSdk::finishRewardedAd() {
    // The cast yields null both when nothing shows and when an interstitial does.
    auto* rewarded = dynamic_cast<RewardedAd*>(showing());
    if (!rewarded) {
        return false;
    }
    note("finish rewarded");
    // Cleared before the ad is told, so rewardedShowing() is already false while
    // finishedByPlayer() runs.
    showing_ = 0;
    rewarded->finishedByPlayer();
    return true;
}

bool AdsSdk::closeShowing() {
    if (!closeShowingAd()) {
        return false;
    }
    if (playerListener_) {
        playerListener_("close");
    }
    return true;
}

bool AdsSdk::closeShowingAd() {
    SimulatedAd* ad = showing();
    if (!ad) {
        return false;
    }
    note("close " + ad->name());
    showing_ = 0;
    if (auto* interstitial = dynamic_cast<InterstitialAd*>(ad)) {
        interstitial->closedByPlayer();
    } else if (auto* rewarded = dynamic_cast<RewardedAd*>(ad)) {
        rewarded->closedByPlayer();
    }
    return true;
}

bool AdsSdk::bannerVisible(std::string_view slot) const {
    // Several banners may share a slot; one visible banner is enough.
    for (const auto& [serial, ad] : ads_) {
        const auto* banner = dynamic_cast<const BannerView*>(ad);
        if (banner && banner->isVisible() && banner->name() == slot) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> AdsSdk::visibleBanners() const {
    std::vector<std::string> out;
    // Walking the slots instead of the ads fixes the order and lists a shared slot once.
    for (const std::string& slot : bannerSlots()) {
        if (bannerVisible(slot)) {
            out.push_back(slot);
        }
    }
    return out;
}

bool AdsSdk::interstitialShowing() const {
    return dynamic_cast<const InterstitialAd*>(showing()) != nullptr;
}

bool AdsSdk::rewardedShowing() const {
    return dynamic_cast<const RewardedAd*>(showing()) != nullptr;
}

std::optional<bool> AdsSdk::adVisible(std::string_view name) const {
    if (name == "interstitial") {
        return interstitialShowing();
    }
    if (name == "rewarded") {
        return rewardedShowing();
    }
    const auto& slots = bannerSlots();
    if (std::find(slots.begin(), slots.end(), name) != slots.end()) {
        return bannerVisible(name);
    }
    return std::nullopt;
}

const std::vector<std::string>& AdsSdk::bannerSlots() {
    static const std::vector<std::string> slots = {
        "topleft", "topright", "topcentre", "bottomleft", "bottomright", "bottomcentre", "medium"};
    return slots;
}

std::string AdsSdk::adAt(Vec2 p, int screenWidth, int screenHeight) const {
    if (interstitialShowing()) {
        return "interstitial";
    }
    if (rewardedShowing()) {
        return "rewarded";
    }
    // Where rectangles overlap, the earlier slot in bannerSlots() wins. At 1280 x 720 with both
    // bottom-left ads visible, a tap at (100, 50) is "bottomleft" and one at (100, 200) is
    // "medium".
    for (const std::string& slot : bannerSlots()) {
        if (bannerVisible(slot) && bannerPlacement(slot, screenWidth, screenHeight).contains(p)) {
            return slot;
        }
    }
    return {};
}

int AdsSdk::journalCount(std::string_view entry) const {
    return static_cast<int>(std::count(journal_.begin(), journal_.end(), entry));
}

void AdsSdk::pump(double now, uint64_t frame) {
    // Only what was queued in an earlier frame is delivered, so a call and its event never
    // meet in one frame, and events raised by listeners wait for the next pump.
    std::vector<Pending> ready;
    std::vector<Pending> waiting;
    for (Pending& p : queue_) {
        // A load queued in frame 10 at 2.0 s with a 0.5 s delay goes out at the first pump after
        // frame 10 whose time has reached 2.5.
        const bool due = p.frame < frame && p.due <= now + kDueSlack;
        (due ? ready : waiting).push_back(std::move(p));
    }
    // Put back before delivery, because listeners may post() into queue_ while the loop below
    // runs.
    queue_ = std::move(waiting);
    // Delivery follows due time, then posting order, so a short delay posted later can overtake a
    // longer one when both fall due in one pump.
    std::stable_sort(ready.begin(), ready.end(), [](const Pending& a, const Pending& b) {
        return a.due < b.due || (a.due == b.due && a.seq < b.seq);
    });
    for (Pending& p : ready) {
        // Looked up again each time: a listener may destroy an ad or reset the service.
        if (SimulatedAd* ad = find(p.serial)) {
            p.deliver(*ad);
        }
    }
}

void AdsSdk::post(uint64_t serial, double delay, std::function<void(SimulatedAd&)> deliver) {
    if (!find(serial)) {
        return;
    }
    // Without an engine the event is stamped with time 0 and frame 0, so its delay counts from the
    // zero of the clock attached later.
    const double now = engine_ ? engine_->time().realtimeSinceStartup : 0;
    const uint64_t frame = engine_ ? engine_->time().frameCount : 0;
    queue_.push_back({now + delay, frame, nextSeq_++, serial, std::move(deliver)});
}

AdsSdk::Outcome AdsSdk::nextLoadOutcome() {
    // Forced failures come before the fill setting: with two forced and fill off, two loads fail
    // with the given message and the third with "No fill.".
    if (forcedLoadFailures_ > 0) {
        --forcedLoadFailures_;
        return {false, forcedLoadMessage_};
    }
    if (!fill_) {
        return {false, "No fill."};
    }
    return {};
}

std::optional<std::string> AdsSdk::takeShowFailure() {
    // Reading the failure also clears it, so it hits one show; an empty message still counts,
    // since the optional is set.
    return std::exchange(forcedShowFailure_, std::nullopt);
}

SimulatedAd* AdsSdk::find(uint64_t serial) const {
    // Serials start at 1, so showing_ == 0 finds nothing and showing() returns null.
    auto it = ads_.find(serial);
    return it == ads_.end() ? nullptr : it->second;
}

}  // namespace fg
