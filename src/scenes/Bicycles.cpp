#include "scenes/Bicycles.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "scenes/Props.h"

namespace fg::scenes {

namespace {

constexpr float kWheelRadius = 0.34f;
constexpr float kAxle = 0.52f;  // half the wheel base
constexpr Color kTyre{0.1f, 0.1f, 0.1f, 1};
constexpr Color kSteel{0.75f, 0.76f, 0.8f, 1};
constexpr Color kSkin{0.93f, 0.75f, 0.58f, 1};
constexpr Color kShorts{0.12f, 0.12f, 0.16f, 1};

/// A tube from `a` to `b` (local to `parent`), a thin box along its length.
GameObject* tube(Scene& s, GameObject* parent, const std::string& name, Vec3 a, Vec3 b,
                 float thickness, Color c) {
    Vec3 d = b - a;
    GameObject* o =
        props::box(s, parent, name, (a + b) * 0.5f, {thickness, thickness, d.length()}, c);
    o->transform().setLocalRotation(Quat::lookRotation(d.normalized()));
    return o;
}

GameObject* wheel(Scene& s, GameObject* parent, const std::string& name, Vec3 at) {
    GameObject* w = props::marker(s, parent, name, at);
    // A flat cylinder turned on its side, with two crossed spokes so its turning shows.
    GameObject* tyre = props::cylinder(s, w, "Tyre", {}, kWheelRadius, 0.05f, kTyre);
    tyre->transform().setLocalRotation(Quat::euler(0, 0, 90));
    GameObject* rim = props::cylinder(s, w, "Rim", {}, kWheelRadius * 0.86f, 0.06f, kSteel);
    rim->transform().setLocalRotation(Quat::euler(0, 0, 90));
    props::box(s, w, "SpokeA", {}, {0.07f, kWheelRadius * 1.7f, 0.025f}, kTyre);
    GameObject* b = props::box(s, w, "SpokeB", {}, {0.07f, kWheelRadius * 1.7f, 0.025f}, kTyre);
    b->transform().setLocalRotation(Quat::euler(90, 0, 0));
    return w;
}

}  // namespace

Color cycleColour(int cycle) {
    switch (cycle) {
        case 1:
            return {0.85f, 0.12f, 0.1f, 1};
        case 2:
            return {0.12f, 0.35f, 0.9f, 1};
        case 3:
            return {0.95f, 0.8f, 0.1f, 1};
        case 4:
            return {0.15f, 0.7f, 0.2f, 1};
        default:
            return {0.5f, 0.5f, 0.5f, 1};
    }
}

const char* cycleName(int cycle) {
    switch (cycle) {
        case 1:
            return "RED";
        case 2:
            return "BLUE";
        case 3:
            return "YELLOW";
        case 4:
            return "GREEN";
        default:
            return "";
    }
}

BicycleParts buildBicycle(Scene& s, GameObject* parent, Color frame, bool rider) {
    BicycleParts p;
    p.model = s.createObject("Model", parent);
    GameObject* m = p.model;
    const float hub = kWheelRadius;
    const Vec3 rearHub{0, hub, -kAxle};
    const Vec3 bottom{0, 0.3f, -0.05f};
    const Vec3 seatTop{0, 0.95f, -0.25f};
    const Vec3 head{0, 0.9f, 0.38f};
    const Vec3 headLow{0, 0.72f, 0.42f};
    tube(s, m, "SeatTube", bottom, seatTop, 0.05f, frame);
    tube(s, m, "TopTube", seatTop + Vec3{0, -0.05f, 0}, head, 0.05f, frame);
    tube(s, m, "DownTube", bottom, headLow, 0.06f, frame);
    tube(s, m, "ChainStayL", bottom + Vec3{-0.05f, 0, 0}, rearHub + Vec3{-0.05f, 0, 0}, 0.035f,
         frame);
    tube(s, m, "ChainStayR", bottom + Vec3{0.05f, 0, 0}, rearHub + Vec3{0.05f, 0, 0}, 0.035f,
         frame);
    tube(s, m, "SeatStayL", seatTop + Vec3{-0.04f, -0.08f, 0}, rearHub + Vec3{-0.05f, 0, 0}, 0.03f,
         frame);
    tube(s, m, "SeatStayR", seatTop + Vec3{0.04f, -0.08f, 0}, rearHub + Vec3{0.05f, 0, 0}, 0.03f,
         frame);
    props::box(s, m, "Saddle", seatTop + Vec3{0, 0.05f, 0}, {0.14f, 0.05f, 0.26f}, kShorts);
    p.rearWheel = wheel(s, m, "RearWheel", rearHub);

    // The fork turns about the head tube; the front wheel and the bar go with it.
    p.fork = props::marker(s, m, "Fork", head);
    const Vec3 frontHub{0, hub - head.y, kAxle - head.z};
    tube(s, p.fork, "ForkBlade", {0, 0, 0}, frontHub, 0.045f, kSteel);
    tube(s, p.fork, "Stem", {0, 0, 0}, {0, 0.12f, -0.05f}, 0.04f, kSteel);
    props::box(s, p.fork, "Handlebar", {0, 0.12f, -0.05f}, {0.55f, 0.035f, 0.035f}, kShorts);
    p.frontWheel = wheel(s, p.fork, "FrontWheel", frontHub);

    p.crank = props::marker(s, m, "Crank", bottom);
    props::box(s, p.crank, "Arm", {0, 0, 0}, {0.19f, 0.03f, 0.34f}, kSteel);
    props::box(s, p.crank, "PedalL", {-0.1f, 0, 0.17f}, {0.09f, 0.02f, 0.06f}, kShorts);
    props::box(s, p.crank, "PedalR", {0.1f, 0, -0.17f}, {0.09f, 0.02f, 0.06f}, kShorts);

    if (rider) {
        GameObject* r = s.createObject("Cyclist", m);
        const Vec3 hip = seatTop + Vec3{0, 0.12f, 0.02f};
        const Vec3 shoulder{0, 1.45f, 0.12f};
        tube(s, r, "Torso", hip, shoulder, 0.3f, frame);
        props::sphere(s, r, "Head", shoulder + Vec3{0, 0.2f, 0.12f}, 0.13f, kSkin);
        props::sphere(s, r, "Helmet", shoulder + Vec3{0, 0.27f, 0.09f}, 0.14f,
                      Color(frame.r * 0.6f, frame.g * 0.6f, frame.b * 0.6f, 1));
        for (float side : {-1.0f, 1.0f}) {
            const Vec3 hand{side * 0.24f, head.y + 0.12f, head.z - 0.05f};
            tube(s, r, side < 0 ? "ArmL" : "ArmR", shoulder + Vec3{side * 0.17f, -0.02f, 0}, hand,
                 0.08f, kSkin);
            const Vec3 knee{side * 0.13f, 0.68f, 0.12f};
            const Vec3 foot{side * 0.12f, 0.32f, side < 0 ? 0.1f : -0.2f};
            tube(s, r, side < 0 ? "ThighL" : "ThighR", hip + Vec3{side * 0.1f, 0, 0}, knee, 0.13f,
                 kShorts);
            tube(s, r, side < 0 ? "ShinL" : "ShinR", knee, foot, 0.09f, kSkin);
        }
    }
    return p;
}

}  // namespace fg::scenes
