/*
 * Holds the table of bus looks and turns a row of it into a model made of plain boxes and
 * cylinders. The parts are placed from the row's size, so a new shape mostly needs new numbers.
 * The showroom asks for wheels, the driven bus does not.
 */
#include "scenes/Buses.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "scenes/Props.h"

namespace fg::scenes {

namespace {

// The row number is the bus number used by the showroom and the level, so reordering rows changes
// which bus a stored choice means.
constexpr BusLook kBuses[kBusCount] = {
    {"TOWN BUS", {0.95f, 0.75f, 0.1f, 1}, {2.5f, 2.2f, 8.0f}, false},
    {"DOUBLE DECKER", {0.8f, 0.12f, 0.1f, 1}, {2.5f, 2.2f, 8.5f}, true},
    {"COACH", {0.15f, 0.35f, 0.8f, 1}, {2.5f, 2.2f, 10.0f}, false},
    {"MINIBUS", {0.2f, 0.62f, 0.3f, 1}, {2.2f, 2.0f, 6.0f}, false},
    {"EXPRESS", {0.85f, 0.86f, 0.9f, 1}, {2.5f, 2.2f, 11.0f}, false},
};

constexpr Color kGlass{0.25f, 0.35f, 0.45f, 1};
constexpr Color kTyre{0.1f, 0.1f, 0.1f, 1};
constexpr Color kLamp{1, 0.95f, 0.7f, 1};
constexpr Color kRear{0.8f, 0.1f, 0.08f, 1};

}  // namespace

const BusLook& busLook(int bus) {
    return kBuses[bus >= 0 && bus < kBusCount ? bus : 0];
}

GameObject* buildBusModel(Scene& s, GameObject* parent, int bus, bool wheels) {
    const BusLook& b = busLook(bus);
    GameObject* m = s.createObject("BusModel", parent);
    const float clearance = 0.45f;
    const float w = b.size.x, h = b.size.y, l = b.size.z;
    // Middle of the lower body: for the town bus 0.45 + 1.1 = 1.55, so it spans 0.45 to 2.65.
    const float mid = clearance + h * 0.5f;
    props::box(s, m, "Body", {0, mid, 0}, b.size, b.body);
    // A band of windows down each side, the windscreen and the doors on the right.
    const float windowY = clearance + h * 0.68f;
    for (float side : {-1.0f, 1.0f}) {
        props::box(s, m, side < 0 ? "WindowsL" : "WindowsR",
                   {side * (w * 0.5f + 0.01f), windowY, -0.3f}, {0.04f, h * 0.34f, l * 0.78f},
                   kGlass);
    }
    props::box(s, m, "Windscreen", {0, clearance + h * 0.62f, l * 0.5f + 0.01f},
               {w * 0.86f, h * 0.5f, 0.04f}, kGlass);
    // Stands 0.01 further out than the windows, so it covers them where the two overlap.
    props::box(s, m, "Door", {w * 0.5f + 0.02f, clearance + h * 0.45f, l * 0.36f},
               {0.04f, h * 0.85f, 1.1f}, Color(0.2f, 0.22f, 0.25f, 1));
    props::box(s, m, "Stripe", {0, clearance + h * 0.3f, 0}, {w + 0.02f, 0.16f, l + 0.02f},
               Color(b.body.r * 0.5f, b.body.g * 0.5f, b.body.b * 0.5f, 1));
    for (float side : {-1.0f, 1.0f}) {
        props::box(s, m, side < 0 ? "LampL" : "LampR",
                   {side * w * 0.36f, clearance + 0.4f, l * 0.5f + 0.02f}, {0.35f, 0.2f, 0.04f},
                   kLamp);
        props::box(s, m, side < 0 ? "TailL" : "TailR",
                   {side * w * 0.38f, clearance + 0.4f, -l * 0.5f - 0.02f}, {0.25f, 0.3f, 0.04f},
                   kRear);
    }
    props::box(s, m, "Sign", {0, clearance + h - 0.2f, l * 0.5f + 0.02f}, {w * 0.6f, 0.25f, 0.04f},
               Color(1, 0.55f, 0.1f, 1));
    if (b.doubleDeck) {
        // Rests on the lower roof, as 0.95 is half its height; the top comes to 0.45 + 2.2 + 1.9 =
        // 4.55.
        props::box(s, m, "UpperDeck", {0, clearance + h + 0.95f, -0.1f}, {w, 1.9f, l - 0.2f},
                   b.body);
        for (float side : {-1.0f, 1.0f}) {
            props::box(s, m, side < 0 ? "UpperWindowsL" : "UpperWindowsR",
                       {side * (w * 0.5f + 0.01f), clearance + h + 1.0f, -0.1f},
                       {0.04f, 0.9f, l * 0.85f}, kGlass);
        }
    }
    if (wheels) {
        for (float z : {l * 0.32f, -l * 0.32f}) {
            for (float side : {-1.0f, 1.0f}) {
                // Radius and centre height are both 0.5, so the tyres touch the parent's origin
                // plane. The 90 degree turn lays the cylinder's axis across the bus.
                GameObject* t = props::cylinder(s, m, "Wheel", {side * (w * 0.5f - 0.2f), 0.5f, z},
                                                0.5f, 0.35f, kTyre);
                t->transform().setLocalRotation(Quat::euler(0, 0, 90));
            }
        }
    }
    return m;
}

}  // namespace fg::scenes
