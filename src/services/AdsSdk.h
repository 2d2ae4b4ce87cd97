#pragma once
// The ads service of the game, simulated inside the program: banners, one interstitial and
// one rewarded video, with the operations and events of a real mobile ads SDK. Nothing goes
// over the network; fill, load delay and failures are settings so every path can be played.
//
// Events never arrive inside the call that caused them: they are queued and delivered on
// the main thread by a pump that the engine runs at a frame boundary (step 2 of the frame),
// at the earliest in the frame after the call. Load delays count real (unscaled) time.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace fg {

class AdsSdk;
class Engine;
class BannerView;
class InterstitialAd;
class RewardedAd;

enum class AdSize { Banner, MediumRectangle };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

/// One ad request. The game asks for no keywords and no targeting, so it is empty.
struct AdRequest {};

/// The slot name the automation uses for a banner: "topleft", "topright", "topcentre",
/// "bottomleft", "bottomright", "bottomcentre", or "medium" for a medium rectangle.
std::string bannerSlotName(AdSize size, AdPosition position);

/// What every ad object shares: its unit id, its load state and its seat in the service.
class SimulatedAd {
public:
    virtual ~SimulatedAd();
    SimulatedAd(const SimulatedAd&) = delete;
    SimulatedAd& operator=(const SimulatedAd&) = delete;

    const std::string& adUnitId() const { return adUnitId_; }
    /// Whether an ad has arrived and is ready to be shown.
    bool isLoaded() const { return loaded_; }
    /// The automation's name of this ad: a banner slot, "interstitial" or "rewarded".
    virtual std::string name() const = 0;

protected:
    /// An ad of `sdk`; its calls and events go nowhere once the service is gone.
    SimulatedAd(AdsSdk& sdk, std::string adUnitId);
    /// Starts a load; a load already on its way is joined rather than doubled, so the
    /// result arrives once. The outcome is settled now, from the service's settings.
    void startLoad();
    /// The load's result has arrived (at a frame boundary).
    virtual void loadFinished(bool ok, const std::string& message) = 0;
    /// Runs `deliver` on this ad at a frame boundary, no sooner than `delay` real seconds
    /// from now and never in this frame; dropped if the ad is gone by then.
    void later(double delay, std::function<void(SimulatedAd&)> deliver);
    /// False once the service is gone: the ad's calls then go nowhere.
    bool connected() const { return sdk_ != nullptr; }
    /// The service of this ad; only while connected().
    AdsSdk& sdk() const { return *sdk_; }
    uint64_t serial() const { return serial_; }

    bool loaded_ = false;

private:
    AdsSdk* sdk_;
    uint64_t serial_;
    std::string adUnitId_;
    bool loading_ = false;
    friend class AdsSdk;
};

class AdsSdk {
public:
    /// A service as a fresh process finds it: default settings, no ads, nothing queued.
    AdsSdk() = default;
    /// Ad objects still alive are cut off: their calls and events go nowhere.
    ~AdsSdk();
    AdsSdk(const AdsSdk&) = delete;
    AdsSdk& operator=(const AdsSdk&) = delete;

    /// Lets `engine` deliver the service's events at its frame boundaries, on its clock,
    /// and lets the ads on screen take the taps that land on them and, while a full-screen
    /// ad shows, the keys (see keyDown()), as the views of a real SDK do. A service serves
    /// one engine: attaching it to another is refused with false.
    bool attach(Engine& engine);

    // --- settings ----------------------------------------------------------------------
    /// Whether loads find an ad (on by default); a load without fill fails with "No fill.".
    void setFill(bool on) { fill_ = on; }
    bool fill() const { return fill_; }
    static constexpr double kDefaultLoadDelay = 0.5;
    /// Real seconds a rewarded video plays before it may be closed with its reward.
    static constexpr double kRewardedSeconds = 5;
    /// Real seconds a load takes (default kDefaultLoadDelay).
    void setLoadDelay(double seconds) { loadDelay_ = seconds < 0 ? 0 : seconds; }
    double loadDelay() const { return loadDelay_; }
    /// The next `count` loads fail with `message`, whatever the fill.
    void failNextLoads(int count, std::string message);
    /// The next show of a rewarded video fails with `message` (the ad is used up).
    void failNextShow(std::string message);
    /// What a watched rewarded video pays (default type "Reward", amount 1).
    void setReward(std::string type, double amount);

    // --- the player --------------------------------------------------------------------
    /// The player watches the showing rewarded video to its end: earned reward, then
    /// closed. False when no rewarded video is showing.
    bool finishRewarded();
    /// The player closes the showing full-screen ad; a rewarded video closed before its
    /// end pays nothing. False when nothing is showing.
    bool closeShowing();
    /// What the player did to a full-screen ad on the screen itself: "finish"
    /// (finishRewarded) or "close" (closeShowing), told after each that took effect, for a
    /// recording of the run. A close by a key is not told: the key is the player's input.
    void setPlayerListener(std::function<void(std::string_view action)> listener) {
        playerListener_ = std::move(listener);
    }
    /// A key goes down while a full-screen ad may show: the back key (escape, the pad's B)
    /// closes it, Enter or the pad's A closes an interstitial; a rewarded video plays on
    /// under Enter, and once it has played kRewardedSeconds both keys end it with its
    /// reward, as a tap on its close button would. Returns whether the ad had the key:
    /// every key, while one shows. The same in a window and headless, so a recorded key
    /// does in a replay what it did when it was played.
    bool keyDown(const std::string& key);
    /// Whole seconds the showing rewarded video still plays before it may be closed with
    /// its reward (its countdown); 0 when it may, or when none shows.
    int rewardedSecondsLeft() const;

    // --- what is on screen -------------------------------------------------------------
    /// Whether a banner of that slot is on screen (shown and loaded).
    bool bannerVisible(std::string_view slot) const;
    /// The slots with a banner on screen, in the order of bannerSlots().
    std::vector<std::string> visibleBanners() const;
    bool interstitialShowing() const;
    bool rewardedShowing() const;
    /// A banner slot's visibility, or whether "interstitial" / "rewarded" is showing;
    /// empty for a name that is neither.
    std::optional<bool> adVisible(std::string_view name) const;
    /// The seven banner slot names.
    static const std::vector<std::string>& bannerSlots();
    /// The ad that a tap at screen pixel `p` (origin bottom-left) of a `screenWidth` x
    /// `screenHeight` screen lands on: "interstitial" or "rewarded" while one covers the
    /// screen, else the slot of a banner on screen there; empty when no ad is there.
    std::string adAt(Vec2 p, int screenWidth, int screenHeight) const;

    /// Every call the game made on ad objects, oldest first, as "create|load|show|hide
    /// NAME", plus the player's "finish rewarded" / "close NAME".
    const std::vector<std::string>& journal() const { return journal_; }
    /// How many journal entries equal `entry`.
    int journalCount(std::string_view entry) const;
    /// Events waiting for a frame boundary.
    size_t pendingEvents() const { return queue_.size(); }

private:
    struct Pending {
        double due = 0;
        uint64_t frame = 0;  // frame in which it was queued
        uint64_t seq = 0;
        uint64_t serial = 0;
        std::function<void(SimulatedAd&)> deliver;
    };
    struct Outcome {
        bool ok = true;
        std::string message;
    };
    void pump(double now, uint64_t frame);
    /// Closes the full-screen ad on screen; false when none shows.
    bool closeShowingAd();
    /// Ends the rewarded video on screen with its reward; false when none shows.
    bool finishRewardedAd();
    /// `serial` comes on screen now.
    void nowShowing(uint64_t serial);
    void post(uint64_t serial, double delay, std::function<void(SimulatedAd&)> deliver);
    Outcome nextLoadOutcome();
    std::optional<std::string> takeShowFailure();
    void note(std::string entry) { journal_.push_back(std::move(entry)); }
    SimulatedAd* find(uint64_t serial) const;
    SimulatedAd* showing() const { return find(showing_); }
    const std::string& rewardType() const { return rewardType_; }
    double rewardAmount() const { return rewardAmount_; }

    std::map<uint64_t, SimulatedAd*> ads_;
    std::vector<Pending> queue_;
    std::vector<std::string> journal_;
    Engine* engine_ = nullptr;  // whose frames deliver the events, on whose clock
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // seen by the engine's pump
    uint64_t showing_ = 0;  // serial of the full-screen ad on screen, 0 for none
    double shownAt_ = 0;    // real time of the engine when it came on screen
    uint64_t nextSerial_ = 1;
    uint64_t nextSeq_ = 1;
    bool fill_ = true;
    double loadDelay_ = kDefaultLoadDelay;
    int forcedLoadFailures_ = 0;
    std::string forcedLoadMessage_;
    std::optional<std::string> forcedShowFailure_;
    std::string rewardType_ = "Reward";
    double rewardAmount_ = 1;
    std::function<void(std::string_view)> playerListener_;

    friend class SimulatedAd;
    friend class BannerView;
    friend class InterstitialAd;
    friend class RewardedAd;
};

}  // namespace fg
