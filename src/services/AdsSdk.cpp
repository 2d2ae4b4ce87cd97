#include "services/AdsSdk.h"

#include <algorithm>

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

struct Clock {
    double now = 0;
    uint64_t frame = 0;
};

Clock currentClock() {
    if (const Engine* e = Engine::current()) {
        return {e->time().realtimeSinceStartup, e->time().frameCount};
    }
    return {};
}

}  // namespace

std::string bannerSlotName(AdSize size, AdPosition position) {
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
    return "banner";
}

// --- SimulatedAd ---------------------------------------------------------------------------

SimulatedAd::SimulatedAd(std::string adUnitId)
    : serial_(AdsSdk::instance().nextSerial_++), adUnitId_(std::move(adUnitId)) {
    AdsSdk::instance().ads_[serial_] = this;
}

SimulatedAd::~SimulatedAd() {
    AdsSdk& sdk = AdsSdk::instance();
    if (auto it = sdk.ads_.find(serial_); it != sdk.ads_.end() && it->second == this) {
        sdk.ads_.erase(it);
    }
    if (sdk.showing_ == serial_) {
        sdk.showing_ = 0;
    }
    std::erase_if(sdk.queue_, [this](const AdsSdk::Pending& p) { return p.serial == serial_; });
}

bool SimulatedAd::connected() const {
    return AdsSdk::instance().find(serial_) == this;
}

void SimulatedAd::startLoad() {
    AdsSdk& sdk = AdsSdk::instance();
    if (!connected()) {
        return;
    }
    sdk.note("load " + name());
    if (loading_) {
        return;
    }
    loading_ = true;
    AdsSdk::Outcome outcome = sdk.nextLoadOutcome();
    later(sdk.loadDelay(), [outcome](SimulatedAd& ad) {
        ad.loading_ = false;
        ad.loadFinished(outcome.ok, outcome.message);
    });
}

void SimulatedAd::later(double delay, std::function<void(SimulatedAd&)> deliver) {
    AdsSdk::instance().post(serial_, delay, std::move(deliver));
}

// --- AdsSdk --------------------------------------------------------------------------------

AdsSdk& AdsSdk::instance() {
    // Never destroyed, so ad objects that outlive main() still find it.
    static AdsSdk* sdk = new AdsSdk();
    return *sdk;
}

void AdsSdk::reset() {
    ads_.clear();
    queue_.clear();
    journal_.clear();
    showing_ = 0;
    fill_ = true;
    loadDelay_ = 0.5;
    forcedLoadFailures_ = 0;
    forcedLoadMessage_.clear();
    forcedShowFailure_.reset();
    rewardType_ = "Reward";
    rewardAmount_ = 1;
}

void AdsSdk::attach(Engine& engine) {
    const uint64_t token = ++attachToken_;
    engine.addServicePump([this, token, &engine] {
        if (token == attachToken_) {
            pump(engine.time().realtimeSinceStartup, engine.time().frameCount);
        }
    });
    engine.ui().setOverlayHitTest([this, token, &engine](Vec2 p) {
        if (token != attachToken_) {
            return std::string();
        }
        return adAt(p, engine.input().screenWidth(), engine.input().screenHeight());
    });
}

void AdsSdk::failNextLoads(int count, std::string message) {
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
    auto* rewarded = dynamic_cast<RewardedAd*>(showing());
    if (!rewarded) {
        return false;
    }
    note("finish rewarded");
    showing_ = 0;
    rewarded->finishedByPlayer();
    return true;
}

bool AdsSdk::closeShowing() {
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
        const bool due = p.frame < frame && p.due <= now + kDueSlack;
        (due ? ready : waiting).push_back(std::move(p));
    }
    queue_ = std::move(waiting);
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
    const Clock clock = currentClock();
    queue_.push_back({clock.now + delay, clock.frame, nextSeq_++, serial, std::move(deliver)});
}

AdsSdk::Outcome AdsSdk::nextLoadOutcome() {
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
    return std::exchange(forcedShowFailure_, std::nullopt);
}

SimulatedAd* AdsSdk::find(uint64_t serial) const {
    auto it = ads_.find(serial);
    return it == ads_.end() ? nullptr : it->second;
}

}  // namespace fg
