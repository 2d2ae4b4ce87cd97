/*
 * Assembles the playable bus level in one call: scenery, stops, HUD, driven bus and dialogs. A
 * BusRoute component is the hub: its fields receive the stops, texts, panels and bus, and the
 * buttons call back into it by operation name. Order matters, because the route must exist before
 * anything is stored in it or aimed at it, and the driving controls and the health bar's fill must
 * exist before the vehicle that receives them. Town and stops share one set of ground coordinates,
 * so moving a road means moving its stops too.
 */
#include "scenes/BusLevelScene.h"

#include <string>

#include "extras/BusRoute.h"
#include "extras/BusStop.h"
#include "extras/MainMenuManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/Ui.h"
#include "scenes/Buses.h"
#include "scenes/FarmParts.h"
#include "scenes/Props.h"
#include "scenes/Widgets.h"
#include "vehicle/RMCSmoothFollow.h"
#include "vehicle/lookscript.h"

namespace fg::scenes {

namespace {

using props::Solid;

constexpr Color kGrass{0.38f, 0.6f, 0.28f, 1};
constexpr Color kTarmac{0.3f, 0.3f, 0.32f, 1};
constexpr Color kLine{0.92f, 0.92f, 0.9f, 1};
constexpr Color kBay{0.95f, 0.8f, 0.15f, 0.7f};
constexpr Color kPanel{0.06f, 0.08f, 0.12f, 0.88f};
constexpr Color kDialog{0.1f, 0.12f, 0.16f, 0.96f};
constexpr Color kGreen{0.2f, 0.5f, 0.22f, 1};
constexpr Color kGrey{0.35f, 0.35f, 0.4f, 1};
constexpr Color kOrange{0.9f, 0.5f, 0.1f, 1};
constexpr Color kGold{1, 0.85f, 0.25f, 1};
// Each lane is half of this, so a bus in the middle of its lane runs 2.5 from the centre line.
// That gives the 2.5, 107.5 (110 - 2.5) and 157.5 (160 - 2.5) in the stop table below.
constexpr float kRoad = 10;

// `at` is the middle of the bay at ground level, and `yaw` turns the stop's local +Z into the
// direction of travel. Local +X is then the kerb side, so one shelter offset works on all three
// sides of the ring used here.
struct StopPlace {
    Vec3 at;
    float yaw;
};
// In the right-hand lane as the bus goes round: north up the west side, east along the
// top, south down the east side.
constexpr StopPlace kStops[] = {{{2.5f, 0, 55}, 0},      {{2.5f, 0, 120}, 0},
                                {{40, 0, 157.5f}, 90},   {{80, 0, 157.5f}, 90},
                                {{107.5f, 0, 110}, 180}, {{107.5f, 0, 45}, 180}};

// Flat pieces are layered so that they don't share a plane: the ground's top is at 0, the road's
// at 0.04 and the dashes' at 0.06. Only the ground and the house walls ask for Solid::Static; the
// other boxes take the helper's default.
void buildTown(Scene& s) {
    GameObject* sun = s.createObject("Sun");
    sun->setTag("dir");
    sun->addComponent<Light>();
    sun->transform().setEulerAngles({50, -35, 0});
    GameObject* town = s.createObject("Town");
    props::box(s, town, "Ground", {55, -1, 80}, {500, 2, 500}, kGrass, Solid::Static);
    // The ring road: four straights, painted edges and centre dashes.
    const float w = kTownWidth, l = kTownLength;
    struct Strip {
        Vec3 centre;
        Vec3 size;
    };
    // Each strip is one road width longer than its side of the ring, so the ends overlap and fill
    // the corners: the west one runs from z = -5 to 165, not 0 to 160.
    const Strip strips[] = {{{0, 0.02f, l * 0.5f}, {kRoad, 0.04f, l + kRoad}},
                            {{w, 0.02f, l * 0.5f}, {kRoad, 0.04f, l + kRoad}},
                            {{w * 0.5f, 0.02f, 0}, {w + kRoad, 0.04f, kRoad}},
                            {{w * 0.5f, 0.02f, l}, {w + kRoad, 0.04f, kRoad}}};
    int n = 0;
    for (const Strip& st : strips) {
        props::box(s, town, "Road" + std::to_string(n++), st.centre, st.size, kTarmac);
    }
    // A 3 m dash every 8 m leaves 5 m gaps. The margin of 6 at both ends keeps the centre lines
    // from crossing in the corners; on the long sides the last dash is centred on z = 150.
    for (float z = 6; z < l - 6; z += 8) {
        props::box(s, town, "Dash", {0, 0.05f, z}, {0.2f, 0.02f, 3}, kLine);
        props::box(s, town, "Dash", {w, 0.05f, z}, {0.2f, 0.02f, 3}, kLine);
    }
    for (float x = 6; x < w - 6; x += 8) {
        props::box(s, town, "Dash", {x, 0.05f, 0}, {3, 0.02f, 0.2f}, kLine);
        props::box(s, town, "Dash", {x, 0.05f, l}, {3, 0.02f, 0.2f}, kLine);
    }
    // Houses inside the ring and round it, never on the road.
    const Color walls[] = {{0.85f, 0.78f, 0.65f, 1},
                           {0.7f, 0.55f, 0.45f, 1},
                           {0.75f, 0.8f, 0.85f, 1},
                           {0.9f, 0.85f, 0.55f, 1}};
    int h = 0;
    // `h` is captured by reference and picks both the name and the wall colour. The size arguments
    // read it before the call raises it: with four houses per pass, the first one sees 0, 4 and 8
    // and comes out 7, 9 and 11 high.
    auto house = [&](Vec3 at, Vec3 size) {
        GameObject* o =
            props::box(s, town, "House" + std::to_string(h), at + Vec3{0, size.y * 0.5f, 0}, size,
                       walls[h % 4], Solid::Static);
        // The offset counts from the middle of the walls, not from the ground. For a house 8 high,
        // 4 + 0.4 puts the 0.8 thick roof exactly on top of the walls, from 8 to 8.8.
        props::box(s, o, "Roof", {0, size.y * 0.5f + 0.4f, 0}, {size.x + 0.6f, 0.8f, size.z + 0.6f},
                   Color(0.55f, 0.2f, 0.15f, 1));
        ++h;
    };
    for (float z = 25; z < l - 15; z += 22) {
        house({22, 0, z}, {12, 7 + static_cast<float>(h % 3) * 2, 14});
        house({w - 22, 0, z}, {12, 6 + static_cast<float>(h % 2) * 3, 14});
        house({-22, 0, z}, {14, 8, 14});
        house({w + 22, 0, z}, {14, 7, 14});
    }
    for (float x = 20; x < w - 15; x += 25) {
        house({x, 0, l + 22}, {14, 9, 12});
        house({x, 0, -22}, {14, 6, 12});
    }
    props::box(s, town, "Park", {w * 0.5f, 0.03f, l * 0.5f}, {30, 0.02f, 60},
               Color(0.3f, 0.55f, 0.25f, 1));
}

/// A bus stop: the painted bay, a shelter and the people waiting there.
BusStop* buildStop(Scene& s, GameObject* parent, int i) {
    // `i` indexes kStops unchecked, so it must stay below the table's length. All parts hang under
    // this marker, so its position and yaw carry the whole stop.
    const StopPlace& p = kStops[i];
    GameObject* o = props::marker(s, parent, "Stop" + std::to_string(i + 1), p.at, p.yaw);
    auto* stop = o->addComponent<BusStop>();
    props::box(s, o, "Bay", {0, 0.05f, 0}, {4.5f, 0.02f, 12}, kBay);
    // The road's edge is 2.5 from the bay's middle, so an offset of 4.4 keeps the shelter and the
    // people off the carriageway.
    GameObject* shelter = props::marker(s, o, "Shelter", {4.4f, 0, 0});
    props::box(s, shelter, "Back", {1.1f, 1.3f, 0}, {0.1f, 2.6f, 4}, Color(0.5f, 0.7f, 0.8f, 0.8f));
    props::box(s, shelter, "Roof", {0.4f, 2.65f, 0}, {1.8f, 0.1f, 4.2f},
               Color(0.2f, 0.3f, 0.5f, 1));
    props::box(s, shelter, "Sign", {-0.5f, 2.4f, 2.3f}, {0.5f, 0.5f, 0.05f}, kOrange);
    GameObject* people = props::marker(s, shelter, "Passengers", {});
    const Color shirts[] = {{0.9f, 0.3f, 0.2f, 1}, {0.2f, 0.5f, 0.9f, 1}, {0.3f, 0.7f, 0.3f, 1}};
    // The three stand 1.2 apart, turned by -90 to face the bay. Adding the stop's index shifts the
    // shirt colours: the first stop shows red, blue, green and the second blue, green, red.
    for (int k = 0; k < 3; ++k) {
        GameObject* f = props::marker(s, people, "Passenger" + std::to_string(k),
                                      {0.3f, 0, -1.2f + 1.2f * static_cast<float>(k)}, -90);
        props::box(s, f, "Body", {0, 1.0f, 0}, {0.45f, 0.8f, 0.28f}, shirts[(i + k) % 3]);
        props::box(s, f, "Legs", {0, 0.3f, 0}, {0.35f, 0.6f, 0.22f}, Color(0.2f, 0.2f, 0.3f, 1));
        props::sphere(s, f, "Head", {0, 1.6f, 0}, 0.18f, Color(0.92f, 0.74f, 0.58f, 1));
    }
    stop->passengers = people;
    return stop;
}

// The panel starts hidden. Its inner box must keep the name "Dialog", because routeButton and the
// code that adds texts and shortcuts find it by that name.
GameObject* routePanel(GameObject* canvas, const std::string& name, const std::string& title,
                       Color titleColour) {
    GameObject* p = ui::panel(canvas, name, Color(0, 0, 0, 0.5f));
    GameObject* box = ui::rect(p, "Dialog", ui::kCentre, {0, 0}, {680, 420});
    box->addComponent<Image>()->color = kDialog;
    ui::label(box, "Title", title, ui::kTop, {0, -50}, {640, 80}, 58, titleColour);
    p->setActive(false);
    return p;
}

// `op` is passed as text, so a misspelt operation still compiles. Callers step `y` by 78, which
// leaves 12 between buttons 66 high.
void routeButton(GameObject* panel, const std::string& name, const std::string& caption, float y,
                 BusRoute* route, const char* op, Color c) {
    ui::button(panel->findChild("Dialog"), name, caption, ui::kTop, {0, y}, {340, 66}, route, op,
               {}, c);
}

}  // namespace

void buildBusLevel(Scene& s) {
    buildTown(s);
    auto* route = s.createObject("BusRoute")->addComponent<BusRoute>();
    GameObject* stops = s.createObject("BusStops");
    // Stops are stored in table order, so a stop's index in the route follows the drive round the
    // ring.
    for (int i = 0; i < static_cast<int>(std::size(kStops)); ++i) {
        route->stops.push_back(buildStop(s, stops, i)->gameObject());
    }

    GameObject* canvas = ui::canvas(s, "Canvas");
    // The HUD, top left; only the top centre banner shows while driving.
    route->hud = ui::rect(canvas, "RouteHud", ui::kTopLeft, {30, -20}, {330, 110});
    route->hud->addComponent<Image>()->color = kPanel;
    route->stopText = ui::label(route->hud.get(), "Stop", "STOP 1 / 2", ui::kTop, {0, -8},
                                {310, 50}, 36, Color::white());
    route->fareText =
        ui::label(route->hud.get(), "Fares", "FARES 0", ui::kBottom, {0, 8}, {310, 40}, 28, kGold);
    GameObject* bar = ui::rect(canvas, "HealthBar", ui::kTopLeft, {30, -140}, {330, 24});
    bar->addComponent<Image>()->color = Color(0.2f, 0.05f, 0.05f, 0.8f);
    GameObject* fill = ui::rect(bar, "Fill", ui::kLeft, {0, 0}, {330, 24});
    // With the pivot on its left edge, the fill keeps that edge in place when its width or scale
    // changes, so the bar empties towards the left.
    fill->getComponent<RectTransform>()->pivot = {0, 0.5f};
    fill->addComponent<Image>()->color = Color(0.2f, 0.85f, 0.2f, 1);
    ui::label(canvas, "Hint", "Stop in the yellow bay to pick up the passengers", ui::kTopLeft,
              {30, -172}, {560, 36}, 22, Color(1, 0.95f, 0.6f, 1))
        ->alignment = TextAlignment::MiddleLeft;

    GameObject* controls = ui::panel(canvas, "Controls", Color::clear());
    DrivingControls driving = buildDrivingControls(s, controls);
    route->controls = controls;
    // The pad's Start pauses, and resumes from the pause panel.
    ui::button(canvas, "PauseButton", "II", ui::kTopRight, {-40, -30}, {80, 80}, route, "Pause")
        ->gameObject()
        ->addComponent<KeyShortcut>()
        ->keys = {"pad:start"};

    // The bus of the showroom's choice, on the farm's vehicle with its own body.
    const int which = MainMenuManagerShared::BusIndex;
    // The choice is a static of the showroom's menu, so it outlives that scene. An index outside
    // the table falls back to bus 0 here and again in buildBusModel, so size, colour and model
    // agree.
    const BusLook& look = busLook(which);
    GameObject* rig = s.createObject("BusRig");
    // Width and length come from the chosen bus but the height is fixed at 1.6, whatever the
    // model's own height: the town bus passes 2.5 x 1.6 x 8.
    GameObject* bus =
        buildDrivenVehicle(s, rig, "Bus", look.body, look.body, {look.size.x, 1.6f, look.size.z},
                           1200, 0.55f, 45, driving, fill);
    // Only the renderers are switched off; the objects themselves stay active under the vehicle. A
    // part that is absent or has no renderer is skipped.
    for (const char* part : {"Body", "Body/Cab", "Body/Exhaust Pipe"}) {
        if (GameObject* o = bus->findChild(part)) {
            if (auto* mr = o->getComponent<MeshRenderer>()) {
                mr->visible = false;
            }
        }
    }
    buildBusModel(s, bus, which, false);
    // The start is in the right-hand lane, and the identity rotation faces north, 47 m short of
    // the first stop at z = 55.
    bus->teleportTo(kBusStart, Quat::identity());
    // Replaces the camera's follow values with ones for a vehicle up to 11 m long. The camera must
    // carry an RMCSmoothFollow, as the pointer is used directly.
    if (GameObject* cam = rig->findChild("BusCamera")) {
        auto* follow = cam->getComponent<RMCSmoothFollow>();
        follow->distance = 15;
        follow->height = 6.5f;
    }
    // The guidance arrow over the roof points at the next stop.
    GameObject* arrow = props::marker(s, bus, "Arrow", {0, 5.2f, 0});
    arrow->addComponent<lookscript>();
    // Shaft and tip overlap slightly and point along +Z, the arrow's forward. At 5.2 above the
    // bus's origin the arrow also clears the double-decker, whose top is at 4.55.
    props::box(s, arrow, "Shaft", {0, 0, 0.3f}, {0.35f, 0.2f, 1.6f}, kGold);
    props::box(s, arrow, "Tip", {0, 0, 1.25f}, {0.9f, 0.2f, 0.5f}, kOrange);
    route->bus = bus;

    route->completePanel = routePanel(canvas, "CompletePanel", "ROUTE DONE!", kGold);
    route->completeText = ui::label(route->completePanel->findChild("Dialog"), "Fares", "",
                                    ui::kTop, {0, -115}, {640, 44}, 30, Color::white());
    routeButton(route->completePanel.get(), "NextButton", "NEXT", -170, route, "Next", kGreen);
    routeButton(route->completePanel.get(), "RetryButton", "AGAIN", -248, route, "Retry", kOrange);
    routeButton(route->completePanel.get(), "ShowroomButton", "SHOWROOM", -326, route, "Showroom",
                kGrey);
    route->wreckedPanel =
        routePanel(canvas, "WreckedPanel", "BUS WRECKED", Color(1, 0.35f, 0.25f, 1));
    routeButton(route->wreckedPanel.get(), "RetryButton", "TRY AGAIN", -170, route, "Retry",
                kOrange);
    routeButton(route->wreckedPanel.get(), "ShowroomButton", "SHOWROOM", -248, route, "Showroom",
                kGrey);
    route->pausePanel = routePanel(canvas, "PausePanel", "PAUSED", kGold);
    routeButton(route->pausePanel.get(), "ResumeButton", "RESUME", -170, route, "Resume", kGreen);
    // routeButton returns nothing, so the button is found again by its path under the panel to
    // receive its shortcut.
    route->pausePanel->findChild("Dialog/ResumeButton")->addComponent<KeyShortcut>()->keys = {
        "pad:start"};
    routeButton(route->pausePanel.get(), "RetryButton", "RESTART", -248, route, "Retry", kOrange);
    routeButton(route->pausePanel.get(), "ShowroomButton", "SHOWROOM", -326, route, "Showroom",
                kGrey);
}

}  // namespace fg::scenes
