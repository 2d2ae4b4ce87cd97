#pragma once
// Animation of scene objects by procedural clips: a clip sets the object's local pose from
// the time since it started and the pose the object rested in (a bob, a pedalling crank, a
// swinging leg). Animation plays clips by name, each at its own speed; Animator picks a
// state from its parameters by rules that the scene sets up.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace fg {

/// A local pose: the rest pose a clip moves the object from.
struct AnimationPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
};

struct AnimationClip {
    std::string name;
    /// Seconds of one run through the clip.
    float length = 1;
    /// Looping clips start over at the end; the others stop on their last pose.
    bool loop = true;
    /// Sets `t`'s local pose at `time` seconds into the clip.
    std::function<void(Transform& t, const AnimationPose& rest, float time)> apply;
};

/// Ready-made clips.
namespace clips {
/// Up and down along a local axis: rest + axis * amplitude * sin(2 pi t / period).
AnimationClip bob(std::string name, Vec3 axis, float amplitude, float period);
/// A steady turn about a local axis, such as a pedal crank or a wheel.
AnimationClip spin(std::string name, Vec3 axis, float degreesPerSecond);
/// To and fro about a local axis by up to `degrees`, such as a walking leg.
AnimationClip swing(std::string name, Vec3 axis, float degrees, float period);
/// Holds the rest pose.
AnimationClip still(std::string name);
}  // namespace clips

/// Clips played by name.
class Animation final : public Component {
    FG_COMPONENT(Animation)
public:
    /// Clip played when the component starts, if playAutomatically.
    std::string clip;
    bool playAutomatically = true;

    void addClip(AnimationClip c);
    bool hasClip(const std::string& name) const;
    /// Plays a clip and stops the others; a clip already playing goes on. False for an
    /// unknown name.
    bool play(const std::string& name);
    /// Plays `clip`.
    bool play() { return play(clip); }
    void stop();
    void stop(const std::string& name);
    bool isPlaying(const std::string& name) const;
    bool isPlaying() const;
    /// Speed of a clip: 1 is normal, 2 twice as fast, -1 backwards.
    void setSpeed(const std::string& name, float speed);
    float speed(const std::string& name) const;
    /// Seconds into a clip.
    float time(const std::string& name) const;

    void start() override;
    void update() override;

    /// For buttons and timed calls.
    void playClip(std::string name) { play(name); }

private:
    struct State {
        AnimationClip clip;
        float speed = 1;
        float time = 0;
        bool playing = false;
    };
    State* find(const std::string& name);
    const State* find(const std::string& name) const;
    void takeRest();

    std::vector<State> states_;
    AnimationPose rest_;
    bool hasRest_ = false;
};

/// A state machine of clips driven by parameters.
class Animator final : public Component {
    FG_COMPONENT(Animator)
public:
    enum class Test { Equals, NotEqual, Greater, Less, If, IfNot, Trigger };

    /// Multiplies the time of every state.
    float speed = 1;

    void setInteger(std::string name, int v);
    int getInteger(const std::string& name) const;
    void setFloat(std::string name, float v);
    float getFloat(const std::string& name) const;
    void setBool(std::string name, bool v);
    bool getBool(const std::string& name) const;
    /// A trigger stays set until a transition uses it.
    void setTrigger(std::string name);
    void resetTrigger(std::string name);

    /// A state named after its clip; the first one added is the default.
    void addState(AnimationClip clip);
    /// Moves from `from` (empty: from any state) to `to` when the parameter passes the test
    /// against `threshold` (If, IfNot and Trigger ignore it). Rules are tried in the order
    /// they were added, any-state rules first; a rule into the current state is skipped.
    void addTransition(std::string from, std::string to, std::string parameter, Test test,
                       float threshold = 0);
    /// Rules from any state: integer parameter == value selects the state.
    void mapInteger(const std::string& parameter,
                    const std::vector<std::pair<int, std::string>>& states);
    /// Jumps to a state at once.
    void play(const std::string& state);

    const std::string& currentState() const { return current_; }
    bool isInState(const std::string& name) const { return current_ == name; }
    /// Seconds in the current state.
    float stateTime() const { return time_; }

    void update() override;

private:
    struct Param {
        enum class Kind { Int, Float, Bool } kind = Kind::Int;
        int i = 0;
        float f = 0;
        bool b = false;  // bools and triggers
    };
    struct Rule {
        std::string from, to, parameter;
        Test test;
        float threshold;
    };
    bool passes(const Rule& r) const;
    const AnimationClip* clipOf(const std::string& state) const;

    std::map<std::string, Param, std::less<>> params_;
    std::vector<AnimationClip> states_;
    std::vector<Rule> rules_;
    std::string current_;
    float time_ = 0;
    AnimationPose rest_;
    bool hasRest_ = false;
};

}  // namespace fg
