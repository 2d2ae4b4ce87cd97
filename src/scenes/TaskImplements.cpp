/*
 * Mounts working implements, a trailer, a guide arrow and a driver on a vehicle that is already
 * built. Most parts hang under the vehicle's root and are placed from its tuning, so one function
 * fits vehicles of different sizes. The header, sprayer and plough each pair a trigger box with
 * the task component on the same object, and that component gets the progress label to write to.
 * Their visible boxes and cylinders are separate children, so looks and working volume have to be
 * kept in step by hand.
 */
#include "scenes/TaskImplements.h"

#include <algorithm>
#include <string>

#include "level/Hall.h"
#include "level/Hallnew.h"
#include "level/KhetCollisionScript.h"
#include "level/fasalColliderScript.h"
#include "level/hallcolliderscript.h"
#include "level/sprayColliderScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Particles.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"
#include "scenes/FarmParts.h"
#include "scenes/Props.h"
#include "scenes/VehicleRigs.h"
#include "vehicle/lookscript.h"

namespace fg::scenes::tasks {

namespace {

using props::Solid;

constexpr Color kYellow{0.92f, 0.78f, 0.15f, 1};
constexpr Color kSteel{0.45f, 0.47f, 0.5f, 1};
constexpr Color kBlue{0.2f, 0.45f, 0.8f, 1};
constexpr Color kWood{0.55f, 0.38f, 0.22f, 1};
constexpr Color kTyre{0.12f, 0.12f, 0.12f, 1};

/// A trigger box on an implement; the implement moves with the vehicle's body. The volumes
/// stop short of the ground: a box sunk into it would be tested against every triangle of
/// the ground under it in every physics step.
BoxCollider* volume(GameObject* o, Vec3 centre, Vec3 size) {
    auto* bc = o->addComponent<BoxCollider>();
    bc->center = centre;
    bc->size = size;
    // A trigger reports what overlaps it without pushing it away, so the implement can pass
    // through the things it works on.
    bc->isTrigger = true;
    return bc;
}

ParticleSystem* emitter(Scene& s, GameObject* parent, const std::string& name, Vec3 pos, Vec3 euler,
                        Color c) {
    GameObject* e = s.createObject(name, parent);
    e->transform().setLocalPosition(pos);
    e->transform().setLocalRotation(Quat::euler(euler));
    auto* ps = e->addComponent<ParticleSystem>();
    ps->startColor = c;
    return ps;
}

/// How far behind the vehicle's origin its rear ends: the body or the rear tyres.
float rearEnd(const BuiltVehicle& v) {
    const RigTuning& t = v.tuning;
    // The larger wins because the rear tyres can stick out past the body. With a body 3.4 long, a
    // wheelbase of 2.2 and a rear radius of 0.8, the body ends at 1.7 but the tyres at 1.1 + 0.8 =
    // 1.9, so 1.9 is returned. The result is a positive distance; callers negate it to get a z
    // position.
    return std::max(t.bodySize.z * 0.5f, t.wheelbase * 0.5f + t.rearRadius);
}

}  // namespace

GameObject* mountHeader(Scene& s, const BuiltVehicle& v, float width, Text* progress) {
    GameObject* head = s.createObject("Header", v.root);
    // Just ahead of the bonnet, low over the ground.
    head->transform().setLocalPosition({0, 0.35f, v.tuning.bodySize.z * 0.5f + 0.6f});
    props::box(s, head, "Frame", {0, 0.1f, 0}, {width, 0.45f, 0.9f}, kYellow);
    props::box(s, head, "Auger", {0, 0.05f, -0.1f}, {width - 0.3f, 0.25f, 0.25f}, kSteel);
    GameObject* reel = props::cylinder(s, head, "Reel", {0, 0.75f, 0.2f}, 0.35f, width - 0.4f,
                                       Color(0.85f, 0.2f, 0.1f, 1));
    // Turned a quarter about z, the cylinder lies across the vehicle, and its length of width -
    // 0.4 stays inside the frame.
    reel->transform().setLocalRotation(Quat::euler(0, 0, 90));
    props::box(s, head, "Feeder", {0, 0.55f, -0.8f}, {1.2f, 0.6f, 1.0f}, kYellow);
    // Reaches from just over the ground to above the ears, over the head's whole width.
    volume(head, {0, 0.4f, 0.1f}, {width, 1.2f, 1.4f});
    // Both scripts sit on the object that owns the trigger box, so they share the one volume.
    auto* cut = head->addComponent<fasalColliderScript>();
    cut->progressLabel = progress;
    auto* dust = head->addComponent<KhetCollisionScript>();
    for (int i = 0; i < KhetCollisionScript::kEmitters; ++i) {
        // Splits the width into equal slots and takes the middle of each, so no emitter sits on
        // the very edge. The count comes from the script's own constant, which keeps its dust list
        // at the length it declares.
        const float x = -width * 0.5f + width * (static_cast<float>(i) + 0.5f) /
                                            static_cast<float>(KhetCollisionScript::kEmitters);
        ParticleSystem* ps = emitter(s, head, "Dust" + std::to_string(i), {x, 0.4f, 0.3f},
                                     {-60, 0, 0}, Color(0.75f, 0.62f, 0.4f, 0.55f));
        ps->rateOverTime = 6;
        ps->startSpeed = 1.6f;
        ps->startLifetime = 1.1f;
        ps->startSizeMultiplier = 0.45f;
        ps->spreadAngle = 35;
        ps->maxParticles = 30;
        dust->dust.push_back(ps);
    }
    return head;
}

GameObject* mountSprayer(Scene& s, const BuiltVehicle& v, float width, Text* progress) {
    GameObject* sprayer = s.createObject("Sprayer", v.root);
    // Measured from the rearmost point, tyres included, so the implement stays behind the wheels
    // on any tuning.
    sprayer->transform().setLocalPosition({0, 0, -rearEnd(v) - 0.9f});
    props::box(s, sprayer, "Tank", {0, 1.45f, 0.3f}, {1.4f, 1.1f, 1.2f},
               Color(0.9f, 0.9f, 0.92f, 1));
    props::box(s, sprayer, "Frame", {0, 0.8f, 0}, {1.8f, 0.2f, 0.6f}, kBlue);
    props::box(s, sprayer, "Boom", {0, 1.0f, -0.3f}, {width, 0.12f, 0.12f}, kBlue);
    for (float side : {-1.0f, 1.0f}) {
        GameObject* stay =
            props::box(s, sprayer, side < 0 ? "StayLeft" : "StayRight",
                       {side * width * 0.25f, 1.35f, -0.3f}, {width * 0.5f, 0.06f, 0.06f}, kSteel);
        stay->transform().setLocalRotation(Quat::euler(0, 0, side * -4.0f));
    }
    // Mist from the nozzles along the boom.
    const int nozzles = 9;
    for (int i = 0; i < nozzles; ++i) {
        // Slot middles again: a width of 9 puts the nozzles at -4, -3 and so on up to 4.
        const float x =
            -width * 0.5f + width * (static_cast<float>(i) + 0.5f) / static_cast<float>(nozzles);
        ParticleSystem* ps = emitter(s, sprayer, "Nozzle" + std::to_string(i), {x, 0.9f, -0.3f},
                                     {90, 0, 0}, Color(0.8f, 0.9f, 1.0f, 0.45f));
        ps->rateOverTime = 10;
        ps->startSpeed = 2.2f;
        ps->startLifetime = 0.45f;
        ps->startSizeMultiplier = 0.35f;
        ps->spreadAngle = 30;
        ps->maxParticles = 20;
    }
    // The volume gets its own child, at the sprayer's origin, with the counting script beside the
    // trigger. It spans 0.2 to 1.6 in height and is centred on the boom, so a change to the boom's
    // position needs the same change here.
    GameObject* spray = s.createObject("SprayVolume", sprayer);
    volume(spray, {0, 0.9f, -0.3f}, {width, 1.4f, 1.2f});
    spray->addComponent<sprayColliderScript>()->progressLabel = progress;
    return sprayer;
}

GameObject* mountPlough(Scene& s, const BuiltVehicle& v, float width, int shares, Text* progress) {
    GameObject* plough = s.createObject("Plough", v.root);
    plough->transform().setLocalPosition({0, 0, -rearEnd(v) - 0.9f});
    props::box(s, plough, "Beam", {0, 0.55f, 0}, {width, 0.2f, 0.25f}, Color(0.8f, 0.15f, 0.1f, 1));
    props::box(s, plough, "Hitch", {0, 0.6f, 0.6f}, {0.3f, 0.2f, 1.2f},
               Color(0.8f, 0.15f, 0.1f, 1));
    volume(plough, {0, 0.55f, -0.1f}, {width, 0.8f, 1.2f});
    plough->addComponent<hallcolliderscript>()->progressLabel = progress;
    for (int i = 0; i < shares; ++i) {
        // Three shares on a width of 3 stand at -1, 0 and 1. With no shares the loop does not run,
        // so the division by zero is never reached.
        const float x =
            -width * 0.5f + width * (static_cast<float>(i) + 0.5f) / static_cast<float>(shares);
        GameObject* leg = props::box(s, plough, "Share" + std::to_string(i), {x, 0.3f, -0.1f},
                                     {0.1f, 0.5f, 0.5f}, kSteel);
        // The share's tip paints its furrow; a feeler in front clears the stubble. Both look
        // down from above the stubble's tufts (a ray starting inside a tuft would not see it).
        GameObject* tip = s.createObject("Tip", leg);
        // Added to the leg's own place, the tip is at height 0.4 and z -0.3, and the feeler at the
        // same height and z 0.5. The feeler thus leads by 0.8 and meets a spot before the tip does
        // when driving forward.
        tip->transform().setLocalPosition({0, 0.1f, -0.2f});
        tip->addComponent<Hall>()->mipmapCount = 0;
        GameObject* feeler = s.createObject("Feeler", leg);
        feeler->transform().setLocalPosition({0, 0.1f, 0.6f});
        feeler->addComponent<Hallnew>();
    }
    return plough;
}

GameObject* mountTrailer(Scene& s, const BuiltVehicle& v, const char* tag, GameObject** load) {
    GameObject* trailer =
        props::box(s, v.root, "Trolley", {0, 1.0f, -rearEnd(v) - 2.3f}, {2.2f, 0.9f, 3.0f}, kWood);
    // The trailer's body is part of the vehicle: it rides with it and stops what it hits.
    trailer->addComponent<BoxCollider>()->size = {2.2f, 0.9f, 3.0f};
    trailer->setTag(tag);
    props::box(s, trailer, "Drawbar", {0, -0.3f, 1.9f}, {0.2f, 0.15f, 1.2f}, kSteel);
    for (float side : {-1.0f, 1.0f}) {
        GameObject* w = props::cylinder(s, trailer, side < 0 ? "WheelLeft" : "WheelRight",
                                        {side * 1.15f, -0.5f, 0}, 0.45f, 0.3f, kTyre);
        w->transform().setLocalRotation(Quat::euler(0, 0, 90));
    }
    GameObject* heap = props::box(s, trailer, "Load", {0, 0.6f, 0}, {2.0f, 0.5f, 2.8f},
                                  Color(0.95f, 0.8f, 0.3f, 1));
    // The heap is made either way; a caller with no use for it may pass null.
    if (load) {
        *load = heap;
    }
    return trailer;
}

GameObject* mountArrow(Scene& s, const BuiltVehicle& v) {
    GameObject* arrow = s.createObject("GuideArrow", v.root);
    // Over the cab's roof.
    const RigTuning& t = v.tuning;
    // Stacks ground clearance, body and cab: 0.5 + 0.9 + 1.3 gives a roof at 2.7 and the arrow at
    // 3.8.
    const float roof = t.bodyClearance + t.bodySize.y + t.cabSize.y;
    arrow->transform().setLocalPosition({0, roof + 1.1f, 0.5f});
    const Color orange{1, 0.55f, 0.1f, 1};
    props::box(s, arrow, "Shaft", {0, 0, 0}, {0.25f, 0.25f, 1.4f}, orange);
    for (float side : {-1.0f, 1.0f}) {
        GameObject* barb = props::box(s, arrow, side < 0 ? "BarbLeft" : "BarbRight",
                                      {side * 0.25f, 0, 0.55f}, {0.22f, 0.22f, 0.8f}, orange);
        // The opposite yaws bring the front ends together near x 0, z 0.86, just past the shaft's
        // end at 0.7, so the arrow points along its local +z.
        barb->transform().setLocalRotation(Quat::euler(0, side * -40.0f, 0));
    }
    arrow->addComponent<lookscript>();
    return arrow;
}

GameObject* seatDriver(Scene& s, const BuiltVehicle& v, const char* name) {
    // The figure goes on the seat object rather than the root, so its place follows the seat of
    // each vehicle.
    return driverFigure(s, v.driverSeat, name, Color(0.2f, 0.35f, 0.75f, 1));
}

}  // namespace fg::scenes::tasks
