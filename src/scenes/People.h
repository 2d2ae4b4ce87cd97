#pragma once
// People of the farm as figures with a head, a torso, arms and legs, each limb its own
// object hinged at the shoulder, hip and knee, so the clips below swing them as they walk,
// run, wave or sit at a wheel. A figure stands with its feet at its origin, facing +z.

#include <string>

#include "platform/core/Math.h"
#include "platform/graphics/Animation.h"

namespace fg {

class GameObject;
class Scene;

namespace scenes {

struct PersonLook {
    Color shirt{0.2f, 0.35f, 0.8f, 1};
    Color trousers{0.22f, 0.22f, 0.3f, 1};
    Color skin{0.93f, 0.76f, 0.6f, 1};
    Color hair{0.3f, 0.2f, 0.1f, 1};
    /// A straw hat or a cap instead of bare hair.
    bool hat = false;
    /// Long hair down the back.
    bool longHair = false;
    float height = 1.75f;
};

/// A few looks of farm folk, by number (any integer picks one).
PersonLook farmFolk(int n);
/// A man or a woman of the farm in `shirt`.
PersonLook farmer(bool male, Color shirt);

/// The figure under `parent`: an object named `name` holding the body (torso, hips and
/// head), "ArmL", "ArmR", "LegL" and "LegR" (each leg with its "Shin").
GameObject* buildPerson(Scene& s, GameObject* parent, const std::string& name,
                        const PersonLook& look);
/// The figure seated: its hips at the origin, thighs forward, shins down and the hands
/// reaching ahead for a steering wheel.
GameObject* buildSeatedPerson(Scene& s, GameObject* parent, const std::string& name,
                              const PersonLook& look);

/// A walk of one stride every `period` seconds: legs and arms swing opposite each other,
/// the knees bend as each leg comes forward and the body bobs twice a stride. `figure` is
/// the object buildPerson made; the clip is meant for it.
AnimationClip walkClip(std::string name, GameObject* figure, float period, float swingDegrees = 28);
/// Standing at rest, breathing a little: the limbs come back to hang straight.
AnimationClip standClip(std::string name, GameObject* figure);
/// One arm waving over the head, the other hanging.
AnimationClip waveClip(std::string name, GameObject* figure, float period = 0.6f);

}  // namespace scenes
}  // namespace fg
