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
    float walkingSpeed;     // metres per second
    float minimumdistance;  // metres from ToVehicle at which the walk ends
};

/// A civilian who waits in place until allowed to walk, then walks straight to ToVehicle,
/// turning about the vertical only, and on arrival faces the rickshaw. By default it walks
/// once the vehicle has parked, and its arrival wins the level (and takes it out of the
/// scene on odd levels).
class WalkingCivilian : public Component {
public:
    Ref<Animation> anim;
    Ref<GameObject> rickshaw;
    Ref<GameObject> ToVehicle;
    float minimumdistance;

    void start() override;
    void update() override;

    /// Registers the fields every walking civilian shares.
    template <class T>
    static void reflectShared(ClassBuilder<T>& b) {
        b.template field<Ref<Animation>>("anim", &T::anim);
        b.template field<Ref<GameObject>>("rickshaw", &T::rickshaw);
        b.template field<Ref<GameObject>>("ToVehicle", &T::ToVehicle);
        b.template field<float>("minimumdistance", &T::minimumdistance);
    }

protected:
    explicit WalkingCivilian(const CivilianGait& gait)
        : minimumdistance(gait.minimumdistance), gait_(gait) {}

    virtual bool mayWalk() const;
    /// Runs every frame on which the civilian is within minimumdistance.
    virtual void arrive();
    /// Turns to the rickshaw and stands idle: the first half of every arrival.
    void faceRickshaw();
    void playClip(const char* name);

private:
    CivilianGait gait_;
};

}  // namespace fg
