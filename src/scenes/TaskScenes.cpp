// The task level scenes: a farmstead on rolling ground, one piece of work in it, the
// vehicle for it at the start and the level's screens.

#include "scenes/TaskScenes.h"

#include <cmath>
#include <string>

#include "level/AfterLoading.h"
#include "level/LightWithTractor.h"
#include "level/LoadingBay.h"
#include "level/Particlecollision.h"
#include "level/TaskProgress.h"
#include "level/TractorColliderwithHall.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Texture.h"
#include "platform/physics/Particles.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Ui.h"
#include "scenes/Props.h"
#include "scenes/TaskImplements.h"
#include "scenes/TaskSceneKit.h"
#include "scenes/TaskWorld.h"
#include "scenes/Widgets.h"

namespace fg::scenes {

namespace {

namespace fs = farmstead;
using props::Solid;
using tasks::TaskHud;
using tasks::TaskVehicle;

// Soil tint for the patch under the crops in cropField; the spray and plough fields mix their own
// colours.
constexpr Color kSoil{0.5f, 0.37f, 0.24f, 1};
constexpr Color kGold{1, 0.88f, 0.3f, 1};
// Both field builders create exactly this many triggers, whatever the column count. It is cast to
// int so that it mixes with signed row and column arithmetic.
constexpr int kFieldObjects = static_cast<int>(task::kFieldObjects);

/// Trees along the hills and a few bales: the farm around the work.
void scenery(Scene& s, GameObject* parent, const fs::Terrain& t) {
    const float xs[] = {-48, -40, -52, 45, 52, 40, -30, 33};
    const float zs[] = {20, 70, 120, 30, 95, 140, 150, 155};
    // The index modulo 3 cycles the tree size through 0.9, 1.0 and 1.1. xs and zs are read as
    // pairs, so a new tree needs an entry in both arrays and a higher loop limit.
    for (int i = 0; i < 8; ++i) {
        fs::tree(s, parent, fs::on(t, xs[i], zs[i]), 0.9f + 0.1f * static_cast<float>(i % 3));
    }
    // The bales zigzag between x -30 and -24 while z climbs from 8 to 28, each turned 10 degrees
    // more than the last.
    for (int i = 0; i < 5; ++i) {
        const float x = -30.0f + 6.0f * static_cast<float>(i % 2);
        fs::hayBale(s, parent, fs::on(t, x, 8.0f + 5.0f * static_cast<float>(i)), 10.0f * i);
    }
}

/// The common start of every task scene: light, ground, farm and screens.
struct TaskScene {
    fs::Terrain terrain;
    // Parent of the farm's props and fields. Nothing here moves it, so positions taken from the
    // terrain can be used directly as local positions of its children.
    GameObject* world = nullptr;
    // For tasks opened with counted false, hud.progress stays null; only the counted tasks hand it
    // on to their implement.
    TaskHud hud;
};

// Builds everything that does not depend on the kind of work. The screens have to exist before a
// vehicle is placed, because placeVehicle takes the driving controls out of the returned hud.
TaskScene openScene(Scene& s, const std::string& title, const std::string& goal, bool counted) {
    TaskScene t;
    fs::daylight(s);
    fs::ground(s, t.terrain);
    t.world = s.createObject("Farm");
    scenery(s, t.world, t.terrain);
    t.hud = tasks::buildHud(s, title, goal, counted);
    return t;
}

/// A field of 176 crops in `columns` rows across and as many deep as needed, `spacing`
/// apart, the first row at `front`: each crop is a trigger tagged "fasal".
GameObject* cropField(Scene& s, const TaskScene& t, const std::string& name, float centreX,
                      float front, int columns, float spacing, Color stalk, Color ear) {
    GameObject* field = s.createObject(name, t.world);
    // Rounds up, so that a part-filled last row still counts towards the soil's depth. With 176
    // crops, 8 columns give 183 / 8 = 22 rows and 16 columns give 191 / 16 = 11.
    const int rows = (kFieldObjects + columns - 1) / columns;
    // Measured from the first crop to the last, hence the minus one: 8 columns at 0.8 span 5.6 m
    // and 22 rows span 16.8 m. The soil patch adds 1 m on every side.
    const float width = static_cast<float>(columns - 1) * spacing;
    const float depth = static_cast<float>(rows - 1) * spacing;
    fs::patch(s, field, "Soil", t.terrain, {centreX, 0, front + depth * 0.5f}, width + 2.0f,
              depth + 2.0f, Texture2D::noise(32, 32, kSoil, 0.15f, 5));
    for (int i = 0; i < kFieldObjects; ++i) {
        const int c = i % columns;
        const int r = i / columns;
        // Columns are centred on centreX and rows run away from the start. In the wheat field x
        // goes from -2.8 to 2.8 and z from 16 to 32.8.
        const float x = centreX - width * 0.5f + static_cast<float>(c) * spacing;
        const float z = front + static_cast<float>(r) * spacing;
        GameObject* crop = s.createObject("Crop" + std::to_string(i), field);
        crop->setTag("fasal");
        crop->transform().setLocalPosition(fs::on(t.terrain, x, z));
        auto* bc = crop->addComponent<BoxCollider>();
        // The collider stands on the ground and reaches 1.1 m, about the top of the ear. It sits
        // on the tagged object itself, while the stalk and ear are children and go wherever the
        // crop goes.
        bc->center = {0, 0.55f, 0};
        bc->size = {0.3f, 1.1f, 0.3f};
        bc->isTrigger = true;
        props::box(s, crop, "Stalk", {0, 0.45f, 0}, {0.07f, 0.9f, 0.07f}, stalk);
        props::box(s, crop, "Ear", {0, 0.98f, 0}, {0.16f, 0.3f, 0.16f}, ear);
    }
    // The header raises dust from the moment it crosses the field's edge.
    GameObject* border = s.createObject("FieldBorder", field);
    border->setTag("khetBorder");
    // Lifted by half its height so that the 1.2 m tall trigger starts at the ground. It ends 0.9 m
    // short of the first row, so it is crossed before any crop is reached.
    border->transform().setLocalPosition(fs::on(t.terrain, centreX, front - 1.2f, 0.6f));
    auto* edge = border->addComponent<BoxCollider>();
    // Reaches 6 m past the outer crops on both sides, so a vehicle coming in off centre still
    // crosses it.
    edge->size = {width + 12.0f, 1.2f, 0.6f};
    edge->isTrigger = true;
    return field;
}

/// 176 cells of `cell` metres, `columns` across, tagged "CubeCollider", each with the look
/// of the work still to do (`shown`, or nothing when the field's own texture shows it).
GameObject* cellField(Scene& s, const TaskScene& t, const std::string& name, float front,
                      int columns, float cell, bool shown, Color look) {
    GameObject* field = s.createObject(name, t.world);
    const float width = static_cast<float>(columns) * cell;
    for (int i = 0; i < kFieldObjects; ++i) {
        const int c = i % columns;
        const int r = i / columns;
        // Unlike cropField, this places the centres of adjoining squares, always around x 0. With
        // 11 columns of 1.5 m the width is 16.5, so x runs from -7.5 to 7.5 and the first row lies
        // 0.75 m beyond front.
        const float x = -width * 0.5f + (static_cast<float>(c) + 0.5f) * cell;
        const float z = front + (static_cast<float>(r) + 0.5f) * cell;
        GameObject* o = s.createObject("Cell" + std::to_string(i), field);
        o->setTag("CubeCollider");
        o->transform().setLocalPosition(fs::on(t.terrain, x, z));
        auto* bc = o->addComponent<BoxCollider>();
        bc->center = {0, 0.35f, 0};
        // Slightly smaller than the cell, so neighbouring triggers do not touch: a 1.5 m cell gets
        // a 1.38 m box.
        bc->size = {cell * 0.92f, 0.7f, cell * 0.92f};
        bc->isTrigger = true;
        if (shown) {
            props::box(s, o, "Weeds", {0, 0.06f, 0}, {cell * 0.85f, 0.08f, cell * 0.85f}, look);
        }
    }
    return field;
}

/// A fence on both sides of a lane of `width` from z0 to z1.
void laneFences(Scene& s, const TaskScene& t, float width, float z0, float z1) {
    for (float side : {-1.0f, 1.0f}) {
        fs::fence(s, t.world, t.terrain, {side * width * 0.5f, 0, z0},
                  {side * width * 0.5f, 0, z1});
    }
}

/// The checkpoint in front of a barn's door: a trigger tagged "CheckPoint" with a painted
/// square the player sees.
GameObject* checkpoint(Scene& s, const TaskScene& t, Vec3 at) {
    GameObject* cp = s.createObject("CheckPoint", t.world);
    cp->setTag("CheckPoint");
    // Only x and z of `at` are used; the height comes from the terrain. The 1.5 m lift is half the
    // trigger's height, so it stands on the ground, and the paint at -1.45 ends up 5 cm above it.
    cp->transform().setLocalPosition(fs::on(t.terrain, at.x, at.z, 1.5f));
    auto* bc = cp->addComponent<BoxCollider>();
    bc->size = {7, 3, 6};
    bc->isTrigger = true;
    props::box(s, cp, "Paint", {0, -1.45f, 0}, {7, 0.04f, 6}, Color(0.95f, 0.85f, 0.2f, 0.6f));
    for (float side : {-1.0f, 1.0f}) {
        // The flags stand at 3.6 m, just outside the trigger's half width of 3.5 m, and so mark
        // its sides.
        props::cylinder(s, cp, "Flag", {side * 3.6f, 0.5f, 0}, 0.08f, 4,
                        Color(0.95f, 0.2f, 0.1f, 1));
    }
    return cp;
}

// Starts the tractor on the lane's centre line facing +Z, 0.1 m above the ground. Tasks that need
// another x or the harvester call placeVehicle themselves.
TaskVehicle tractorAt(Scene& s, const TaskScene& t, float z = 0) {
    return tasks::placeVehicle(s, t.hud, DriveKind::FlatTractor, fs::on(t.terrain, 0, z, 0.1f), 0);
}

}  // namespace

void buildStartUpTask(Scene& s) {
    TaskScene t = openScene(s, "Start up", "drive down the lane to the light", false);
    // The lane, fences, barn, silo and light are all placed relative to this, but the bales have
    // fixed positions. The track runs on to 86, past the light, and the fences stop at 74, before
    // it.
    const float finish = 78;
    fs::track(s, t.world, t.terrain, {0, 0, -6}, {0, 0, finish + 8}, 6);
    laneFences(s, t, 11, 6, finish - 4);
    fs::barn(s, t.world, fs::on(t.terrain, 16, finish + 6), -90);
    fs::silo(s, t.world, fs::on(t.terrain, 14, finish - 10));
    for (int i = 0; i < 4; ++i) {
        fs::hayBale(s, t.world, fs::on(t.terrain, -9.0f, 18.0f + 14.0f * i), 90);
    }

    // The finish light: a lamp over the lane's end that the tractor drives into.
    GameObject* light = s.createObject("FinishLight", t.world);
    light->transform().setLocalPosition(fs::on(t.terrain, 0, finish, 1.5f));
    auto* gate = light->addComponent<BoxCollider>();
    // Covers x -4 to 4 between the posts at 4.2 and is 2 m deep, from z 77 to 79.
    gate->size = {8, 3, 2};
    gate->isTrigger = true;
    for (float side : {-1.0f, 1.0f}) {
        props::cylinder(s, light, side < 0 ? "PostLeft" : "PostRight", {side * 4.2f, 1.5f, 0},
                        0.12f, 6, Color(0.3f, 0.3f, 0.32f, 1), Solid::Static);
    }
    props::box(s, light, "Bar", {0, 4.5f, 0}, {8.6f, 0.2f, 0.2f}, Color(0.3f, 0.3f, 0.32f, 1));
    GameObject* lamp =
        props::sphere(s, light, "Lamp", {0, 4.1f, 0}, 0.45f, Color(1, 0.95f, 0.55f, 1));
    (void)lamp;
    // Added before the panel because the CONTINUE button needs it as its target; the panel is then
    // handed back through `success`.
    auto* finishLight = light->addComponent<LightWithTractor>();

    GameObject* success = ui::panel(t.hud.canvas, "SuccessPanel", Color(0.05f, 0.2f, 0.05f, 0.6f));
    GameObject* box = ui::rect(success, "Box", ui::kRight, {-20, 0}, {390, 380});
    box->addComponent<Image>()->color = Color(0.08f, 0.12f, 0.08f, 0.9f);
    ui::label(box, "Title", "YOU MADE IT!", ui::kTop, {0, -40}, {370, 70}, 50, kGold);
    ui::label(box, "Text", "The farm is ready for work.", ui::kTop, {0, -110}, {370, 50}, 26,
              Color::white());
    ui::button(box, "ContinueButton", "CONTINUE", ui::kBottom, {0, 50}, {330, 76}, finishLight,
               "onClick", {}, Color(0.2f, 0.5f, 0.22f, 1));
    finishLight->success = success;

    tractorAt(s, t);
}

void buildWheatHarvestTask(Scene& s) {
    TaskScene t = openScene(s, "Wheat harvest", "cut the wheat with the harvester's head", true);
    fs::track(s, t.world, t.terrain, {0, 0, -6}, {0, 0, 12}, 6);
    // Eight columns make a strip 5.6 m wide and 22 rows deep, which leaves 4.2 m between the outer
    // crops and the fences at x -7 and 7.
    cropField(s, t, "WheatField", 0, 16, 8, 0.8f, Color(0.6f, 0.62f, 0.25f, 1),
              Color(0.92f, 0.78f, 0.35f, 1));
    fs::fence(s, t.world, t.terrain, {-7, 0, 12}, {-7, 0, 50});
    fs::fence(s, t.world, t.terrain, {7, 0, 12}, {7, 0, 50});
    fs::barn(s, t.world, fs::on(t.terrain, -18, 58), 160);
    fs::silo(s, t.world, fs::on(t.terrain, 16, 56));
    TaskVehicle v =
        tasks::placeVehicle(s, t.hud, DriveKind::FlatHarvester, fs::on(t.terrain, 0, 0, 0.1f), 0);
    tasks::mountHeader(s, v.vehicle, 7.2f, t.hud.progress);
}

void buildSprayTask(Scene& s) {
    TaskScene t = openScene(s, "Spraying", "spray the young crop with the boom", true);
    fs::track(s, t.world, t.terrain, {0, 0, -6}, {0, 0, 12}, 6);
    const int columns = 11;
    const float cell = 1.5f;
    // Exact only because 11 divides 176, giving 16 rows and a depth of 24 m. A column count that
    // leaves a remainder would put the last cells beyond the ground patch.
    const int rows = kFieldObjects / columns;
    const float depth = static_cast<float>(rows) * cell;
    fs::patch(s, t.world, "SprayedGround", t.terrain, {0, 0, 14 + depth * 0.5f}, columns * cell + 1,
              depth + 1, Texture2D::noise(32, 32, Color(0.2f, 0.42f, 0.18f, 1), 0.2f, 9));
    cellField(s, t, "CropField", 14, columns, cell, true, Color(0.72f, 0.75f, 0.32f, 1));
    fs::fence(s, t.world, t.terrain, {-11, 0, 10}, {-11, 0, 44});
    fs::fence(s, t.world, t.terrain, {11, 0, 10}, {11, 0, 44});
    fs::barn(s, t.world, fs::on(t.terrain, 22, 50), -120);
    TaskVehicle v = tractorAt(s, t);
    tasks::mountSprayer(s, v.vehicle, 18, t.hud.progress);
}

void buildPloughTask(Scene& s) {
    TaskScene t = openScene(s, "Ploughing", "plough the stubble field", true);
    PhysicsWorld& physics = PhysicsWorld::of(s);
    // The stubble tufts are solid, so their layer is set to ignore all 32 layers, its own
    // included. Otherwise the tractor would bump into every tuft.
    for (int layer = 0; layer < 32; ++layer) {
        physics.ignoreLayerCollision(tasks::kMarkerLayer, layer);
    }
    fs::track(s, t.world, t.terrain, {0, 0, -6}, {0, 0, 10}, 6);
    const int columns = 4;
    const float cell = 0.9f;
    const int rows = kFieldObjects / columns;
    const float front = 12;
    const float depth = static_cast<float>(rows) * cell;
    // The field's own soil texture, which the plough's shares paint.
    const float sizeX = 4.4f;
    // The patch is larger than the cells: 41.4 m long for 44 rows of 0.9 m, which is 0.9 m to
    // spare at each end, and 4.4 m wide for 3.6 m of cells.
    const float sizeZ = depth + 1.8f;
    // Created for this field alone, since painting changes it. It has four times as many texels
    // along the field as across, because the patch is long and narrow.
    auto soil = Texture2D::noise(32, 128, Color(0.6f, 0.46f, 0.31f, 1), 0.12f, 7);
    soil->name = "ploughed field";
    // Clamping keeps paint at one edge from showing through at the opposite edge, as a repeating
    // texture would allow.
    soil->wrapMode = WrapMode::Clamp;
    fs::patch(s, t.world, "PloughField", t.terrain, {0, 0, front + depth * 0.5f}, sizeX, sizeZ,
              soil);
    // With shown false the cells are bare triggers and the empty colour is never read.
    cellField(s, t, "Cells", front, columns, cell, false, {});
    // Stubble tufts the plough turns under.
    GameObject* stubble = s.createObject("Stubble", t.world);
    // Every second row gets tufts, 22 rows of 4, or 88 in all.
    for (int r = 0; r < rows; r += 2) {
        for (int c = 0; c < columns; ++c) {
            // These literals repeat the cell centres of cellField for 4 columns of 0.9 m, from
            // -1.35 to 1.35. Change them together with columns and cell, or the tufts drift off
            // the cells.
            const float x = -1.35f + 0.9f * static_cast<float>(c);
            const float z = front + (static_cast<float>(r) + 0.5f) * cell;
            GameObject* tuft =
                props::box(s, stubble, "Tuft" + std::to_string(stubble->childCount()),
                           fs::on(t.terrain, x, z, 0.11f), {0.55f, 0.12f, 0.3f},
                           Color(0.86f, 0.76f, 0.42f, 1), Solid::Static);
            tuft->setTag("plough");
            tuft->setLayer(tasks::kMarkerLayer);
        }
    }
    fs::fence(s, t.world, t.terrain, {-5, 0, 10}, {-5, 0, front + depth + 4});
    fs::fence(s, t.world, t.terrain, {5, 0, 10}, {5, 0, front + depth + 4});
    fs::barn(s, t.world, fs::on(t.terrain, -20, 62), 120);
    TaskVehicle v = tractorAt(s, t);
    tasks::mountPlough(s, v.vehicle, 4.0f, 8, t.hud.progress);
}

void buildDeliveryTask(Scene& s) {
    TaskScene t =
        openScene(s, "Hay delivery", "bring the hay to the barn, follow the arrow", false);
    // Everything at the far end hangs on this: the track stops at 94, the fences at 80, and the
    // checkpoint covers z 88 to 94, in front of the barn.
    const float barnZ = 100;
    fs::track(s, t.world, t.terrain, {0, 0, -6}, {0, 0, barnZ - 6}, 6);
    laneFences(s, t, 12, 14, barnZ - 20);
    fs::barn(s, t.world, fs::on(t.terrain, 0, barnZ), 180);
    checkpoint(s, t, {0, 0, barnZ - 9});
    fs::silo(s, t.world, fs::on(t.terrain, 12, barnZ - 4));
    // A pond by the lane.
    props::cylinder(s, t.world, "Pond", fs::on(t.terrain, -20, 45, 0.03f), 9, 0.06f,
                    Color(0.25f, 0.45f, 0.7f, 1));
    TaskVehicle v = tractorAt(s, t);
    GameObject* hay = nullptr;
    tasks::mountTrailer(s, v.vehicle, "Untagged", &hay);
    v.vehicle.root->addComponent<TractorColliderwithHall>();
    tasks::mountArrow(s, v.vehicle);
}

void buildBarleyHarvestTask(Scene& s) {
    TaskScene t =
        openScene(s, "Barley harvest", "cut the wide field in two passes, up and back", true);
    // The track lies at x -3.2, where the harvester starts. That is the middle of the field's left
    // eight columns, which run from -6 to -0.4; the right eight are centred on 3.2 for the way
    // back.
    fs::track(s, t.world, t.terrain, {-3.2f, 0, -6}, {-3.2f, 0, 12}, 6);
    cropField(s, t, "BarleyField", 0, 16, 16, 0.8f, Color(0.66f, 0.64f, 0.3f, 1),
              Color(0.86f, 0.8f, 0.5f, 1));
    fs::fence(s, t.world, t.terrain, {-16, 0, 8}, {-16, 0, 60});
    fs::fence(s, t.world, t.terrain, {20, 0, 8}, {20, 0, 60});
    fs::barn(s, t.world, fs::on(t.terrain, 30, 40), -90);
    TaskVehicle v = tasks::placeVehicle(s, t.hud, DriveKind::FlatHarvester,
                                        fs::on(t.terrain, -3.2f, 0, 0.1f), 0);
    tasks::mountHeader(s, v.vehicle, 7.2f, t.hud.progress);
}

void buildTrolleyTask(Scene& s) {
    TaskScene t =
        openScene(s, "Grain trolley",
                  "stop the trolley under the chute, then take the grain to the barn", false);
    const float chuteZ = 30;
    const float barnZ = 96;
    fs::track(s, t.world, t.terrain, {0, 0, -6}, {0, 0, barnZ - 6}, 6);
    // The silo stands beside the lane; its chute reaches over it from a gantry.
    fs::silo(s, t.world, fs::on(t.terrain, 6.5f, chuteZ));
    GameObject* gantry = s.createObject("Gantry", t.world);
    // The gantry's origin is on the ground in the middle of the lane, so the parts below use
    // heights above the ground. The stop lines lie 1.8 m before and after the spout.
    gantry->transform().setLocalPosition(fs::on(t.terrain, 0, chuteZ));
    props::box(s, gantry, "Arm", {1.8f, 7.0f, 0}, {6.0f, 0.4f, 0.6f}, Color(0.55f, 0.57f, 0.6f, 1));
    props::box(s, gantry, "Spout", {0, 6.4f, 0}, {0.5f, 0.9f, 0.5f}, Color(0.45f, 0.47f, 0.5f, 1));
    props::cylinder(s, gantry, "Leg", {-4.0f, 3.5f, 0}, 0.15f, 7, Color(0.55f, 0.57f, 0.6f, 1),
                    Solid::Static);
    props::box(s, gantry, "StopLine", {0, 0.05f, -1.8f}, {4.5f, 0.04f, 0.3f}, Color::white());
    props::box(s, gantry, "StopLine2", {0, 0.05f, 1.8f}, {4.5f, 0.04f, 0.3f}, Color::white());

    // The stream of grain clumps, and the silo's grain whose flow thins as it empties.
    GameObject* chute = s.createObject("Chute", gantry);
    chute->transform().setLocalPosition({0, 5.9f, 0});
    // Turns the emitter's forward axis from along the lane to straight down. The start sits just
    // under the spout, whose lower end is at 5.95 m.
    chute->transform().setLocalRotation(Quat::euler(90, 0, 0));
    auto* stream = chute->addComponent<ParticleSystem>();
    stream->rateOverTime = 3;
    stream->startSpeed = 0.6f;
    stream->spreadAngle = 5;
    stream->gravityModifier = 1;
    // Long enough to land: at normal gravity a clump needs about one second to fall the 5.9 m to
    // the ground.
    stream->startLifetime = 3;
    stream->startSizeMultiplier = 0.35f;
    stream->startColor = Color(0.95f, 0.8f, 0.3f, 1);
    // Collisions are switched on for this stream only, the one that shares its object with
    // Particlecollision. The finer flow below is left without them.
    stream->collisionEnabled = true;
    auto* loading = chute->addComponent<Particlecollision>();
    GameObject* grain = s.createObject("Daany", gantry);
    grain->transform().setLocalPosition({0, 5.9f, 0});
    grain->transform().setLocalRotation(Quat::euler(90, 0, 0));
    auto* flow = grain->addComponent<ParticleSystem>();
    flow->rateOverTime = 14;
    flow->startSpeed = 1.2f;
    flow->spreadAngle = 10;
    flow->gravityModifier = 0.6f;
    // Short-lived on purpose of look: at normal gravity these grains fall a little over 2 m and
    // vanish well above the ground.
    flow->startLifetime = 0.7f;
    flow->startSizeMultiplier = 1;
    flow->startColor = Color(0.9f, 0.75f, 0.3f, 0.7f);

    fs::barn(s, t.world, fs::on(t.terrain, 0, barnZ), 180);
    GameObject* cp = checkpoint(s, t, {0, 0, barnZ - 9});

    TaskVehicle v = tractorAt(s, t);
    GameObject* load = nullptr;
    // Fills in `load`, which the lines below depend on: it is dereferenced for its parent, so it
    // must not be null by then.
    tasks::mountTrailer(s, v.vehicle, "troly", &load);
    // Set late because the chute is built before the trailer that carries this load.
    loading->loadedGrain = load;
    v.vehicle.root->addComponent<TractorColliderwithHall>();
    GameObject* arrow = tasks::mountArrow(s, v.vehicle);
    GameObject* trolley = load->parent();
    // Shares the chute object with the stream and the Particlecollision, and is added only now
    // because it also needs the trolley.
    auto* bay = chute->addComponent<LoadingBay>();
    bay->trolley = trolley;
    bay->stream = stream;
    bay->loading = loading;
    auto* next = s.createObject("AfterLoading")->addComponent<AfterLoading>();
    next->load = load;
    // Wired last, since the arrow and the load exist only once the trailer and arrow have been
    // mounted on the vehicle.
    next->reveal = {cp, arrow};
}

}  // namespace fg::scenes
