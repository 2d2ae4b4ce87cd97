#pragma once
// A farm level of the real game, played through its desktop keys: the pedals' keys, the
// steering wheel's arrows and the handbrake's space bar, as a player's fingers would press
// them. Shared by the tests that drive the farm vehicles.

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "app/Game.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWheel.h"
#include "platform/store/Store.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "state/SharedState.h"

namespace fg::test {

/// Presses and lets go of desktop keys the way a player's fingers would.
class Keys {
public:
    explicit Keys(Input& in) : in_(in) {}
    void set(const std::string& key, bool down) {
        const bool held = held_.count(key) > 0;
        if (down && !held) {
            in_.queueKeyDown(key);
            held_.insert(key);
        } else if (!down && held) {
            in_.queueKeyUp(key);
            held_.erase(key);
        }
    }
    void releaseAll() {
        for (const std::string& k : std::set<std::string>(held_)) {
            set(k, false);
        }
    }

private:
    Input& in_;
    std::set<std::string> held_;
};

/// The farm level scene "GP1" at level `level`, with its phone call skipped.
class FarmSession {
public:
    static constexpr float kDt = 1.0f / 60;

    explicit FarmSession(int level) {
        GameOptions opt;
        opt.quiet = true;
        opt.startScene = "GP1";
        game_ = std::make_unique<Game>(opt);
        GuiManagersShared::lvlNumber = level;  // in the new process, before its first frame
        keys_ = std::make_unique<Keys>(engine().input());
        harvester_ = ((level - 1) % 14) + 1 == 11;
        for (int i = 0; i < 10; ++i) {
            frame();
        }
    }

    Engine& engine() { return game_->engine(); }
    Keys& keys() { return *keys_; }
    /// One frame; odd levels open with the phone call, which the player skips.
    void frame() {
        game_->runFrame(kDt);
        if (GameObject* skip = engine().find("Canvas/PhoneCall/SkipButton")) {
            engine().ui().click(*skip);
        }
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
        }
    }

    GameObject* vehicle() {
        return engine().find(harvester_ ? "HarvesterRig/Harvester" : "TractorRig/Tractor");
    }
    Rigidbody* body() { return vehicle()->getComponent<Rigidbody>(); }
    Vec3 position() { return vehicle()->transform().position(); }
    /// Metres per second along the vehicle's nose.
    float forwardSpeed() { return dot(body()->velocity(), vehicle()->transform().forward()); }
    float speed() { return body()->velocity().length(); }
    /// Degrees between the vehicle's up and the world's.
    float tilt() { return angleBetween(vehicle()->transform().up(), Vec3::up()); }
    int wheelsOnGround() {
        int n = 0;
        for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
            GameObject* w = vehicle()->findChild(name);
            const WheelCollider* c = w ? w->getComponent<WheelCollider>() : nullptr;
            n += c && c->isGrounded() ? 1 : 0;
        }
        return n;
    }
    /// Puts the vehicle at `p` heading `yaw` degrees, at rest, and lets it settle.
    void place(Vec3 p, float yaw) {
        vehicle()->teleportTo(p, Quat::euler(0, yaw, 0));
        frames(60);
    }

private:
    std::unique_ptr<Game> game_;
    std::unique_ptr<Keys> keys_;
    bool harvester_ = false;
};

}  // namespace fg::test
