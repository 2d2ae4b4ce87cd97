#include "race/CyclistPose.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace fg {

FG_REFLECT(CyclistPose, b) {
    b.field("figure", &CyclistPose::figure);
    b.field("pedalLeft", &CyclistPose::pedalLeft);
    b.field("pedalRight", &CyclistPose::pedalRight);
    b.field("gripLeft", &CyclistPose::gripLeft);
    b.field("gripRight", &CyclistPose::gripRight);
    b.field("thigh", &CyclistPose::thigh);
    b.field("shin", &CyclistPose::shin);
    b.field("arm", &CyclistPose::arm);
}

namespace {

/// The turn about x that swings a limb hanging straight down (-y) towards `d` (y, z in the
/// figure's space): forward (+z) is the negative way.
float swingTowards(Vec3 d) {
    return std::atan2(-d.z, -d.y) * kRad2Deg;
}

/// Bends a leg from `hip` to reach `foot`, the knee forward, in the figure's side plane.
void reach(GameObject* leg, GameObject* shinPart, Vec3 hip, Vec3 foot, float a, float b) {
    Vec3 d = foot - hip;
    d.x = 0;
    // Out of reach the leg stretches straight towards it; too near it folds as far as a
    // knee goes.
    const float len = clampf(d.length(), std::fabs(a - b) + 0.05f, a + b - 0.001f);
    const float atHip = std::acos(clampf((a * a + len * len - b * b) / (2 * a * len), -1, 1));
    const float atKnee = std::acos(clampf((a * a + b * b - len * len) / (2 * a * b), -1, 1));
    leg->transform().setLocalRotation(Quat::euler(swingTowards(d) - atHip * kRad2Deg, 0, 0));
    shinPart->transform().setLocalRotation(Quat::euler((kPi - atKnee) * kRad2Deg, 0, 0));
}

/// Points an arm from its shoulder at `hand`, stretching or shortening it a little so the
/// palm lands there.
void point(GameObject* armPart, Vec3 hand, float length) {
    const Vec3 shoulder = armPart->transform().localPosition();
    const Vec3 d = hand - shoulder;
    const Vec3 down{0, -1, 0};
    const Vec3 axis = cross(down, d);
    const Quat turn =
        axis.length() > 1e-5f ? Quat::angleAxis(angleBetween(down, d), axis) : Quat::identity();
    armPart->transform().setLocalRotation(turn);
    const float stretch = clampf(d.length() / std::max(length, 0.01f), 0.8f, 1.25f);
    armPart->transform().setLocalScale({1, stretch, 1});
}

}  // namespace

void CyclistPose::start() {
    pose();
}

void CyclistPose::lateUpdate() {
    pose();
}

void CyclistPose::pose() {
    GameObject* f = figure.get();
    if (!f) {
        return;
    }
    Transform& ft = f->transform();
    for (bool left : {true, false}) {
        GameObject* leg = f->findChild(left ? "LegL" : "LegR");
        GameObject* shinPart = leg ? leg->findChild("Shin") : nullptr;
        GameObject* pedal = (left ? pedalLeft : pedalRight).get();
        if (leg && shinPart && pedal) {
            reach(leg, shinPart, leg->transform().localPosition(),
                  ft.inverseTransformPoint(pedal->transform().position()), thigh, shin);
        }
        GameObject* armPart = f->findChild(left ? "ArmL" : "ArmR");
        GameObject* grip = (left ? gripLeft : gripRight).get();
        if (armPart && grip) {
            point(armPart, ft.inverseTransformPoint(grip->transform().position()), arm);
        }
    }
}

}  // namespace fg
