#include "scenes/Bicycles.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshBuilder.h"
#include "platform/graphics/MeshRenderer.h"
#include "race/CyclistPose.h"
#include "scenes/People.h"
#include "scenes/Props.h"

namespace fg::scenes {

namespace {

// Material slots of the bicycle's meshes.
enum : int { kPaint, kMetal, kRubber };

constexpr float kWheelRadius = 0.34f;
constexpr float kAxle = 0.52f;  // half the wheel base
constexpr Color kTyre{0.09f, 0.09f, 0.1f, 1};
constexpr Color kSteel{0.75f, 0.76f, 0.8f, 1};
constexpr Color kShorts{0.12f, 0.12f, 0.16f, 1};

// Points of the frame, from the ground under the bottom bracket.
constexpr Vec3 kRearHub{0, kWheelRadius, -kAxle};
constexpr Vec3 kBottom{0, 0.3f, -0.05f};
constexpr Vec3 kSeatTop{0, 0.86f, -0.24f};
constexpr Vec3 kHead{0, 0.88f, 0.38f};
constexpr Vec3 kHeadLow{0, 0.7f, 0.43f};
constexpr Vec3 kStem{0, 0.14f, -0.06f};  // the bar's middle, from the head
constexpr float kCrank = 0.17f;

/// A ring round the local y axis: a tube of radius `tube` bent round at `radius`.
void ring(MeshBuilder& b, float radius, float tube, int segments) {
    std::vector<Vec2> profile;
    for (int i = 0; i <= 10; ++i) {
        const float a = static_cast<float>(i) / 10 * 2 * kPi;
        profile.push_back({radius + tube * std::cos(a), tube * std::sin(a)});
    }
    b.lathe(profile, segments);
}

std::shared_ptr<Mesh> frameMesh() {
    MeshBuilder b;
    b.slot(kPaint);
    b.cylinder(kBottom, kSeatTop, 0.022f, 0.02f, 8);
    b.cylinder(kSeatTop + Vec3{0, -0.04f, 0}, kHead + Vec3{0, -0.03f, 0}, 0.02f, 0.02f, 8);
    b.cylinder(kBottom, kHeadLow, 0.027f, 0.024f, 8);
    b.cylinder(kHeadLow, kHead, 0.03f, 0.03f, 10);
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 x{side * 0.05f, 0, 0};
        b.cylinder(kBottom + x * 0.6f, kRearHub + x, 0.013f, 0.011f, 6);
        b.cylinder(kSeatTop + Vec3{side * 0.02f, -0.07f, 0}, kRearHub + x, 0.012f, 0.011f, 6);
    }
    // The chain ring beside the bracket and the chain running back to the rear sprocket.
    b.slot(kMetal);
    b.push(kBottom + Vec3{0.065f, 0, 0}, Quat::euler(0, 0, 90));
    ring(b, 0.085f, 0.008f, 16);
    b.pop();
    b.cylinder(kBottom + Vec3{0.062f, 0, 0}, kBottom + Vec3{0.07f, 0, 0}, 0.02f, 0.02f, 8);
    b.slot(kRubber);
    for (float dy : {-1.0f, 1.0f}) {
        b.cylinder(kBottom + Vec3{0.065f, dy * 0.088f, 0}, kRearHub + Vec3{0.065f, dy * 0.035f, 0},
                   0.005f, 0.005f, 4);
    }
    // Seat post and saddle, wide at the back.
    b.slot(kMetal).cylinder(kSeatTop, kSeatTop + Vec3{0, 0.06f, 0}, 0.013f, 0.013f, 6);
    b.slot(kRubber).sphere(kSeatTop + Vec3{0, 0.075f, -0.02f}, {0.075f, 0.028f, 0.1f}, 10, 6);
    b.sphere(kSeatTop + Vec3{0, 0.072f, 0.08f}, {0.03f, 0.022f, 0.07f}, 8, 5);
    return b.build("bicycle frame");
}

std::shared_ptr<Mesh> wheelMesh() {
    MeshBuilder b;
    // Round the x axis: the lathe's axis turned on its side.
    b.push({}, Quat::euler(0, 0, 90));
    b.slot(kRubber);
    ring(b, kWheelRadius - 0.02f, 0.02f, 28);
    b.slot(kMetal);
    ring(b, kWheelRadius - 0.045f, 0.008f, 24);
    b.pop();
    b.cylinder({-0.05f, 0, 0}, {0.05f, 0, 0}, 0.025f, 0.025f, 8);
    // Spokes from the hub's flanges out to the rim, crossing from side to side.
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) / 12 * 2 * kPi;
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        const Vec3 rim{0, std::sin(a) * (kWheelRadius - 0.05f),
                       std::cos(a) * (kWheelRadius - 0.05f)};
        b.cylinder({side * 0.04f, 0, 0}, rim, 0.0045f, 0.0045f, 3, false);
    }
    return b.build("bicycle wheel");
}

/// The fork, stem and bar, turning about the head: blades down to the front hub.
std::shared_ptr<Mesh> forkMesh(Vec3 frontHub) {
    MeshBuilder b;
    b.slot(kPaint);
    const Vec3 crown = kHeadLow - kHead + Vec3{0, -0.02f, 0};
    b.bevelBox(crown, {0.12f, 0.04f, 0.06f}, 0.012f);
    for (float side : {-1.0f, 1.0f}) {
        b.cylinder(crown + Vec3{side * 0.045f, 0, 0}, frontHub + Vec3{side * 0.045f, 0, 0}, 0.015f,
                   0.011f, 6);
    }
    b.slot(kMetal);
    b.cylinder({}, kStem, 0.016f, 0.016f, 6);
    b.cylinder(kStem + Vec3{-0.25f, 0, 0}, kStem + Vec3{0.25f, 0, 0}, 0.012f, 0.012f, 8);
    b.slot(kRubber);
    for (float side : {-1.0f, 1.0f}) {
        b.cylinder(kStem + Vec3{side * 0.19f, 0, 0}, kStem + Vec3{side * 0.28f, 0, 0}, 0.017f,
                   0.017f, 8);
    }
    // The lamp on the bar's stem.
    b.slot(kMetal).cylinder(kStem + Vec3{0, -0.03f, 0.02f}, kStem + Vec3{0, -0.03f, 0.07f}, 0.022f,
                            0.026f, 8);
    return b.build("bicycle fork");
}

std::shared_ptr<Mesh> crankMesh() {
    MeshBuilder b;
    b.slot(kMetal);
    b.cylinder({-0.08f, 0, 0}, {0.08f, 0, 0}, 0.014f, 0.014f, 8);
    b.cylinder({0.08f, 0, 0}, {0.08f, 0, kCrank}, 0.012f, 0.01f, 6);
    b.cylinder({-0.08f, 0, 0}, {-0.08f, 0, -kCrank}, 0.012f, 0.01f, 6);
    b.slot(kRubber);
    b.bevelBox({0.125f, 0, kCrank}, {0.09f, 0.022f, 0.065f}, 0.008f);
    b.bevelBox({-0.125f, 0, -kCrank}, {0.09f, 0.022f, 0.065f}, 0.008f);
    return b.build("bicycle crank");
}

GameObject* part(Scene& s, GameObject* parent, const std::string& name, Vec3 at,
                 std::shared_ptr<Mesh> mesh, const std::vector<std::shared_ptr<Material>>& mats) {
    GameObject* o = s.createObject(name, parent);
    o->transform().setLocalPosition(at);
    o->addComponent<MeshRenderer>(std::move(mesh), nullptr)->setSharedMaterials(mats);
    return o;
}

/// The racer: a seated figure in a jersey of the frame's colour, a helmet on, leaning
/// forward from the saddle to the bar.
GameObject* buildCyclist(Scene& s, GameObject* model, Color frame) {
    GameObject* seat = props::marker(s, model, "Cyclist", kSeatTop + Vec3{0, 0.12f, -0.03f});
    seat->transform().setLocalRotation(Quat::euler(24, 0, 0));
    PersonLook look = farmFolk(static_cast<int>(frame.r * 7 + frame.g * 5 + frame.b * 3));
    look.shirt = frame;
    look.trousers = kShorts;
    look.hat = false;
    look.longHair = false;
    look.height = 1.8f;
    GameObject* f = buildSeatedPerson(s, seat, "Figure", look);
    const Color shell(frame.r * 0.55f + 0.1f, frame.g * 0.55f + 0.1f, frame.b * 0.55f + 0.1f, 1);
    auto helmet = s.world().keep<Mesh>("bicycle helmet", [] {
        MeshBuilder b;
        std::vector<Vec2> dome;
        for (int i = 0; i <= 6; ++i) {
            const float a = static_cast<float>(i) / 6 * 0.5f * kPi;
            dome.push_back({0.135f * std::cos(a), 0.11f * std::sin(a)});
        }
        b.lathe(dome, 16);
        // The peak over the eyes.
        b.box({0, 0.01f, 0.13f}, {0.16f, 0.015f, 0.06f});
        return b.build("bicycle helmet");
    });
    part(s, f, "Helmet", {0, 1.655f, 0.0f}, helmet, {props::colour(shell)});
    return seat;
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
    World& w = s.world();
    const std::vector<std::shared_ptr<Material>> mats{props::colour(frame), props::colour(kSteel),
                                                      props::colour(kTyre)};
    const Vec3 frontHub{0, kWheelRadius - kHead.y, kAxle - kHead.z};
    auto frameM = w.keep<Mesh>("bicycle frame", [] { return frameMesh(); });
    auto wheelM = w.keep<Mesh>("bicycle wheel", [] { return wheelMesh(); });
    auto forkM = w.keep<Mesh>("bicycle fork", [&] { return forkMesh(frontHub); });
    auto crankM = w.keep<Mesh>("bicycle crank", [] { return crankMesh(); });

    BicycleParts p;
    p.model = s.createObject("Model", parent);
    GameObject* m = p.model;
    part(s, m, "Frame", {}, frameM, mats);
    p.rearWheel = part(s, m, "RearWheel", kRearHub, wheelM, mats);
    // The fork turns about the head tube; the front wheel and the bar go with it.
    p.fork = part(s, m, "Fork", kHead, forkM, mats);
    p.frontWheel = part(s, p.fork, "FrontWheel", frontHub, wheelM, mats);
    p.crank = part(s, m, "Crank", kBottom, crankM, mats);

    if (rider) {
        // Where the feet and hands go: on the pedals (turning with the crank) and the grips
        // (turning with the bar).
        GameObject* pedalL = props::marker(s, p.crank, "FootL", {-0.125f, 0.02f, -kCrank});
        GameObject* pedalR = props::marker(s, p.crank, "FootR", {0.125f, 0.02f, kCrank});
        GameObject* gripL = props::marker(s, p.fork, "HandL", kStem + Vec3{-0.23f, 0.0f, 0});
        GameObject* gripR = props::marker(s, p.fork, "HandR", kStem + Vec3{0.23f, 0.0f, 0});
        GameObject* seat = buildCyclist(s, m, frame);
        auto* pose = seat->addComponent<CyclistPose>();
        pose->figure = seat->findChild("Figure");
        pose->pedalLeft = pedalL;
        pose->pedalRight = pedalR;
        pose->gripLeft = gripL;
        pose->gripRight = gripR;
        pose->pose();
    }
    return p;
}

}  // namespace fg::scenes
