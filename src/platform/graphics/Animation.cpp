/*
 * Moves a transform by applying clips, which are functions of a rest pose and a time, through two
 * components. Animation plays clips by name: play picks one, and update advances its time and
 * applies it. Animator is a state machine: the setters store parameters, update tests the
 * transition rules against them, moves to another state if one passes, then applies the current
 * state's clip. Both capture the rest pose once, before their first clip is applied, and hand it
 * to each clip, so poses are computed from a fixed base rather than added to the last frame's
 * result.
 */
#include "platform/graphics/Animation.h"

#include <cmath>

#include "platform/core/World.h"

namespace fg {

// --- clips ---------------------------------------------------------------------------------

namespace clips {

AnimationClip bob(std::string name, Vec3 axis, float amplitude, float period) {
    // A period of zero or less becomes 1, because the lambda divides by it. With period 2 and
    // amplitude 0.5, the offset along the axis is 0.5 at 0.5 s, 0 at 1 s and -0.5 at 1.5 s.
    const float p = period > 0 ? period : 1;
    return {
        std::move(name), p, true,
        [axis, amplitude, p](Transform& t, const AnimationPose& rest, float time) {
            t.setLocalPosition(rest.position + axis * (amplitude * std::sin(2 * kPi * time / p)));
        }};
}

AnimationClip spin(std::string name, Vec3 axis, float degreesPerSecond) {
    // The length is the time of one full turn, so a loop wraps where the rotation meets its start:
    // 90 degrees a second gives 4 s. A speed of zero would divide by zero and gets length 1
    // instead.
    const float length = degreesPerSecond != 0 ? 360.0f / std::fabs(degreesPerSecond) : 1.0f;
    return {std::move(name), length, true,
            [axis, degreesPerSecond](Transform& t, const AnimationPose& rest, float time) {
                t.setLocalRotation(rest.rotation * Quat::angleAxis(degreesPerSecond * time, axis));
            }};
}

AnimationClip swing(std::string name, Vec3 axis, float degrees, float period) {
    const float p = period > 0 ? period : 1;
    return {std::move(name), p, true,
            [axis, degrees, p](Transform& t, const AnimationPose& rest, float time) {
                t.setLocalRotation(rest.rotation *
                                   Quat::angleAxis(degrees * std::sin(2 * kPi * time / p), axis));
            }};
}

// Writes back all three parts of the rest pose. The other clips here write only position or only
// rotation, so after a spin it is this clip, not a bob, that undoes the turn.
AnimationClip still(std::string name) {
    return {std::move(name), 1, true, [](Transform& t, const AnimationPose& rest, float) {
                t.setLocalPosition(rest.position);
                t.setLocalRotation(rest.rotation);
                t.setLocalScale(rest.scale);
            }};
}

}  // namespace clips

namespace {

AnimationPose restOf(const Transform& t) {
    return {t.localPosition(), t.localRotation(), t.localScale()};
}

}  // namespace

// --- Animation -----------------------------------------------------------------------------

void Animation::addClip(AnimationClip c) {
    if (State* s = find(c.name)) {
        // A clip with a known name replaces only the clip; the state's time, speed and playing
        // flag carry on.
        s->clip = std::move(c);
        return;
    }
    states_.push_back({std::move(c)});
}

Animation::State* Animation::find(const std::string& name) {
    for (State& s : states_) {
        if (s.clip.name == name) {
            return &s;
        }
    }
    return nullptr;
}

const Animation::State* Animation::find(const std::string& name) const {
    // The search changes nothing, so the cast merely shares it; the result is const again on
    // return.
    return const_cast<Animation*>(this)->find(name);
}

bool Animation::hasClip(const std::string& name) const {
    return find(name) != nullptr;
}

void Animation::takeRest() {
    // Taken once only: by a later play the transform may already be displaced by a clip, and that
    // pose must not become the base.
    if (!hasRest_) {
        rest_ = restOf(transform());
        hasRest_ = true;
    }
}

bool Animation::play(const std::string& name) {
    State* target = find(name);
    if (!target) {
        return false;
    }
    takeRest();
    for (State& s : states_) {
        if (&s != target) {
            s.playing = false;
        }
    }
    // Playing a clip that is already running leaves its time alone, so calling this each frame
    // does not restart it. Otherwise the pose at time 0 is applied at once, without waiting for
    // update.
    if (!target->playing) {
        target->playing = true;
        target->time = 0;
        if (target->clip.apply) {
            target->clip.apply(transform(), rest_, 0);
        }
    }
    return true;
}

// The transform stays in the last pose applied; a later play starts again from time 0.
void Animation::stop() {
    for (State& s : states_) {
        s.playing = false;
    }
}

void Animation::stop(const std::string& name) {
    if (State* s = find(name)) {
        s->playing = false;
    }
}

bool Animation::isPlaying(const std::string& name) const {
    const State* s = find(name);
    return s && s->playing;
}

bool Animation::isPlaying() const {
    for (const State& s : states_) {
        if (s.playing) {
            return true;
        }
    }
    return false;
}

void Animation::setSpeed(const std::string& name, float speed) {
    if (State* s = find(name)) {
        s->speed = speed;
    }
}

float Animation::speed(const std::string& name) const {
    const State* s = find(name);
    return s ? s->speed : 0.0f;
}

float Animation::time(const std::string& name) const {
    const State* s = find(name);
    return s ? s->time : 0.0f;
}

void Animation::start() {
    // A clip started before this runs is kept rather than replaced by the default one.
    if (playAutomatically && !clip.empty() && !isPlaying()) {
        play(clip);
    }
}

void Animation::update() {
    const float dt = Component::time().deltaTime;
    for (State& s : states_) {
        if (!s.playing) {
            continue;
        }
        s.time += dt * s.speed;
        const float len = s.clip.length > 0 ? s.clip.length : 1;
        // A clip that does not loop stops here but is still applied below, so its end pose is
        // shown exactly: with length 1, time 0.95 and a step of 0.1, 1.05 is cut to 1.
        if (!s.clip.loop && (s.time >= len || s.time <= -len)) {
            s.time = s.time > 0 ? len : 0;
            s.playing = false;
        }
        // Looping clips keep their time within one run so that it stays precise.
        const float t = s.clip.loop ? repeatf(s.time, len) : s.time;
        if (s.clip.loop) {
            s.time = t;
        }
        if (s.clip.apply) {
            s.clip.apply(transform(), rest_, t);
        }
    }
}

FG_REFLECT(Animation, b) {
    b.field("clip", &Animation::clip);
    b.field("playAutomatically", &Animation::playAutomatically);
    b.op("play", &Animation::playClip);
}

// --- Animator ------------------------------------------------------------------------------

void Animator::setInteger(std::string name, int v) {
    // Creates the parameter on first use. The kind follows the latest setter and decides which
    // field the numeric tests in passes read.
    Param& p = params_[std::move(name)];
    p.kind = Param::Kind::Int;
    p.i = v;
}

int Animator::getInteger(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? 0 : it->second.i;
}

void Animator::setFloat(std::string name, float v) {
    Param& p = params_[std::move(name)];
    p.kind = Param::Kind::Float;
    p.f = v;
}

float Animator::getFloat(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? 0.0f : it->second.f;
}

void Animator::setBool(std::string name, bool v) {
    Param& p = params_[std::move(name)];
    p.kind = Param::Kind::Bool;
    p.b = v;
}

bool Animator::getBool(const std::string& name) const {
    auto it = params_.find(name);
    return it != params_.end() && it->second.b;
}

void Animator::setTrigger(std::string name) {
    // A trigger is a bool that stays true until a Trigger rule fires on it in update or
    // resetTrigger clears it.
    setBool(std::move(name), true);
}

void Animator::resetTrigger(std::string name) {
    setBool(std::move(name), false);
}

void Animator::addState(AnimationClip clip) {
    // The first state added becomes the current one.
    if (current_.empty()) {
        current_ = clip.name;
    }
    states_.push_back(std::move(clip));
}

void Animator::addTransition(std::string from, std::string to, std::string parameter, Test test,
                             float threshold) {
    rules_.push_back({std::move(from), std::move(to), std::move(parameter), test, threshold});
}

// Adds one any-state rule for each pair, the empty source meaning any state. With 0 for "idle" and
// 1 for "run", setting the parameter to 1 moves to "run" at the next update from wherever the
// machine is.
void Animator::mapInteger(const std::string& parameter,
                          const std::vector<std::pair<int, std::string>>& states) {
    for (const auto& [value, state] : states) {
        addTransition({}, state, parameter, Test::Equals, static_cast<float>(value));
    }
}

void Animator::play(const std::string& state) {
    // An unknown state is ignored. Unlike Animation::play, naming the current state restarts it,
    // and the pose changes only at the next update.
    if (clipOf(state)) {
        current_ = state;
        time_ = 0;
    }
}

const AnimationClip* Animator::clipOf(const std::string& state) const {
    for (const AnimationClip& c : states_) {
        if (c.name == state) {
            return &c;
        }
    }
    return nullptr;
}

bool Animator::passes(const Rule& r) const {
    auto it = params_.find(r.parameter);
    // A parameter that was never set fails every test, even NotEqual and IfNot.
    if (it == params_.end()) {
        return false;
    }
    const Param& p = it->second;
    const double v = p.kind == Param::Kind::Int     ? static_cast<double>(p.i)
                     : p.kind == Param::Kind::Float ? static_cast<double>(p.f)
                                                    : (p.b ? 1.0 : 0.0);
    switch (r.test) {
        case Test::Equals:
            return v == static_cast<double>(r.threshold);
        case Test::NotEqual:
            return v != static_cast<double>(r.threshold);
        case Test::Greater:
            return v > static_cast<double>(r.threshold);
        case Test::Less:
            return v < static_cast<double>(r.threshold);
        case Test::If:
        case Test::Trigger:
            return p.b;
        case Test::IfNot:
            return !p.b;
    }
    return false;
}

void Animator::update() {
    if (!hasRest_) {
        rest_ = restOf(transform());
        hasRest_ = true;
    }
    // Any-state rules first, then the current state's own, in the order they were added.
    for (int pass = 0; pass < 2; ++pass) {
        bool moved = false;
        for (const Rule& r : rules_) {
            const bool anyState = r.from.empty();
            // Skipping rules that lead to the current state keeps a condition that stays true, as
            // from mapInteger, from resetting the time every frame. Targets are looked up here, so
            // rules may be added before their states.
            if (anyState != (pass == 0) || (!anyState && r.from != current_) || r.to == current_ ||
                !clipOf(r.to) || !passes(r)) {
                continue;
            }
            // The trigger is used up only by the rule that fires, and before the next update, so
            // one setTrigger causes one transition.
            if (r.test == Test::Trigger) {
                params_[r.parameter].b = false;
            }
            current_ = r.to;
            time_ = 0;
            moved = true;
            break;
        }
        // At most one transition happens per update; an any-state move rules out the second pass.
        if (moved) {
            break;
        }
    }
    time_ += Component::time().deltaTime * speed;
    if (const AnimationClip* c = clipOf(current_)) {
        const float len = c->length > 0 ? c->length : 1;
        // A state that does not loop holds its end pose, applied again each update, until a rule
        // or play leaves it.
        const float t = c->loop ? repeatf(time_, len) : std::min(time_, len);
        if (c->apply) {
            c->apply(transform(), rest_, t);
        }
    }
}

FG_REFLECT(Animator, b) {
    b.field("speed", &Animator::speed);
    b.op("setInteger", &Animator::setInteger);
    b.op("setFloat", &Animator::setFloat);
    b.op("setBool", &Animator::setBool);
    b.op("setTrigger", &Animator::setTrigger);
    b.op("resetTrigger", &Animator::resetTrigger);
}

}  // namespace fg
