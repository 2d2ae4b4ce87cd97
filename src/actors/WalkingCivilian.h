#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/graphics/Animation.h"

namespace fg {

/// What sets one kind of walking civilian apart: its clips, its pace and how close to the
/// vehicle it stops.
struct CivilianGait {
    const char* idleClip;
    const char* walkClip;
    float walkingSpeed;  // metres per second
    float stopDistance;  // metres from the walk target at which the walk ends
};

/// A civilian who waits in place until allowed to walk, then walks straight to its walk
/// target, turning about the vertical only, and on arrival faces the vehicle. By default it walks
/// once the vehicle has parked, and its arrival wins the level (and takes it out of the
/// scene on odd levels).
class WalkingCivilian : public Component {
public:
    Ref<Animation> animation;
    Ref<GameObject> vehicle;     // what it faces on arrival
    Ref<GameObject> walkTarget;  // where it walks to
    float stopDistance;

    void start() override;
    void update() override;

    /// Registers the fields every walking civilian shares.
    template <class T>
    static void reflectShared(ClassBuilder<T>& b) {
        b.template field<Ref<Animation>>("anim", &T::animation);
        b.template field<Ref<GameObject>>("rickshaw", &T::vehicle);
        b.template field<Ref<GameObject>>("ToVehicle", &T::walkTarget);
        b.template field<float>("minimumdistance", &T::stopDistance);
    }

protected:
    explicit WalkingCivilian(const CivilianGait& gait)
        : stopDistance(gait.stopDistance), gait_(gait) {}

    virtual bool mayWalk() const;
    /// Runs every frame on which the civilian is within stopDistance.
    virtual void arrive();
    /// Turns to the vehicle and stands idle: the first half of every arrival.
    void faceVehicle();
    void playClip(const char* name);

private:
    CivilianGait gait_;
};

}  // namespace fg
