/*
 * Builds the bus showroom as two places in one world, a yard outdoors and a stand indoors, each
 * with its own camera, and lays seven menu panels over them. MainMenuManager ties it together: it
 * is created first, because the stand and the panels store their objects in its fields and aim
 * their buttons at it. Most buttons reach it through a single method with a word saying what was
 * pressed, while buying and level choice have methods of their own. At the start only the main
 * panel, the yard's camera and the first bus on the stand are active.
 */
#include "scenes/BusShowroomScene.h"

#include <string>

#include "extras/MainMenuManager.h"
#include "menu/SideModes.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/ui/FocusStart.h"
#include "platform/ui/Ui.h"
#include "scenes/Buses.h"
#include "scenes/Icons.h"
#include "scenes/Props.h"
#include "scenes/UiStyle.h"
#include "scenes/Widgets.h"

namespace fg::scenes {

namespace {

constexpr Color kBackdrop{0.05f, 0.07f, 0.1f, 0.6f};
constexpr Color kDialog{0.1f, 0.12f, 0.16f, 0.96f};
constexpr Color kGreen{0.2f, 0.5f, 0.22f, 1};
constexpr Color kGrey{0.35f, 0.35f, 0.4f, 1};
constexpr Color kRed{0.7f, 0.15f, 0.12f, 1};
constexpr Color kOrange{0.9f, 0.5f, 0.1f, 1};
constexpr Color kGold{1, 0.85f, 0.25f, 1};
// The yard's ground ends at x = 100 and the hall begins at 280, so the two sets don't overlap.
constexpr Vec3 kStand{300, 0, 0};  // the stand is indoors, away from the yard

// Each of these buttons calls the same method, "MenuBtn", and differs only in the word it sends.
// Several panels send the same "Back", with nothing to say which panel it came from, so its
// meaning has to depend on the manager's state.
Button* menuButton(GameObject* parent, const std::string& name, const std::string& caption,
                   Vec2 anchor, Vec2 pos, Vec2 size, MainMenuManager* m, const char* btn, Color c) {
    return ui::button(parent, name, caption, anchor, pos, size, m, "MenuBtn", std::string(btn), c);
}

/// The yard in front of the depot, seen by the menu's own camera.
void buildYard(Scene& s) {
    GameObject* sun = s.createObject("Sun");
    sun->setTag("dir");
    sun->addComponent<Light>();
    sun->transform().setEulerAngles({45, -30, 0});
    GameObject* yard = s.createObject("Yard");
    props::box(s, yard, "Ground", {0, -0.5f, 0}, {200, 1, 200}, Color(0.4f, 0.6f, 0.3f, 1));
    props::box(s, yard, "Apron", {0, 0.01f, 10}, {50, 0.02f, 30}, Color(0.45f, 0.45f, 0.47f, 1));
    props::box(s, yard, "Depot", {0, 5, 30}, {40, 10, 14}, Color(0.75f, 0.7f, 0.62f, 1));
    props::box(s, yard, "Roof", {0, 10.3f, 30}, {42, 0.6f, 15}, Color(0.45f, 0.2f, 0.15f, 1));
    // The gates are centred on x = -12, 0 and 12. The depot's front is at z = 30 - 7 = 23, and a
    // gate 0.1 thick centred on 22.95 sits right against it.
    for (int k = 0; k < 3; ++k) {
        props::box(s, yard, "Gate" + std::to_string(k),
                   {-12 + 12 * static_cast<float>(k), 3, 22.95f}, {8, 6, 0.1f},
                   Color(0.3f, 0.32f, 0.36f, 1));
    }
    props::box(s, yard, "Sign", {0, 8.2f, 22.9f}, {16, 2, 0.1f}, kOrange);
    // Two buses waiting in the yard.
    GameObject* a = props::marker(s, yard, "ParkedBus1", {-10, 0, 12}, 10);
    buildBusModel(s, a, 2, true);
    GameObject* b = props::marker(s, yard, "ParkedBus2", {11, 0, 14}, -8);
    buildBusModel(s, b, 1, true);
    GameObject* cam = s.createObject("YardCamera");
    auto* c = cam->addComponent<Camera>();
    c->fieldOfView = 55;
    c->backgroundColor = Color(0.55f, 0.75f, 0.95f, 1);
    cam->transform().setPosition({8, 5, -16});
    cam->transform().lookAt({-2, 4, 20});
    cam->setTag("MainCamera");
}

/// The stand indoors: a floor, a turntable and the five buses on it; the stand's camera.
GameObject* buildStand(Scene& s, MainMenuManager* m) {
    // The hall has no parent, so its marker carries the world offset and all its parts use
    // coordinates local to the stand. The cameras are separate objects and must add kStand
    // themselves.
    GameObject* hall = props::marker(s, nullptr, "Showroom", kStand);
    props::box(s, hall, "Floor", {0, -0.05f, 0}, {40, 0.1f, 40}, Color(0.55f, 0.56f, 0.6f, 1));
    props::box(s, hall, "Wall", {0, 6, 14}, {40, 12, 0.3f}, Color(0.2f, 0.22f, 0.3f, 1));
    props::cylinder(s, hall, "Stand", {0, 0.15f, 0}, 7, 0.3f, Color(0.18f, 0.2f, 0.24f, 1));
    props::cylinder(s, hall, "Rim", {0, 0.06f, 0}, 7.2f, 0.12f, kGold);
    // The turntable's origin is on top of the disc, which is 0.3 high, so the wheels rest on it.
    // The disc's radius of 7 leaves room for the longest bus, which reaches 5.5 from the middle.
    GameObject* turn = props::marker(s, hall, "Turntable", {0, 0.3f, 0}, 30);
    m->bus = turn;
    // The buses all stand on the same spot, so just one may be active at a time, at first bus 0.
    // They are added in index order, so a position in BustTexture is also the bus number that
    // busLook takes.
    for (int b = 0; b < kBusCount; ++b) {
        GameObject* d = props::marker(s, turn, "Bus" + std::to_string(b), {});
        buildBusModel(s, d, b, true);
        d->setActive(b == 0);
        m->BustTexture.push_back(d);
    }
    GameObject* cam = s.createObject("StandCamera");
    auto* c = cam->addComponent<Camera>();
    c->fieldOfView = 50;
    c->depth = 1;  // over the yard's view while the stand is open
    c->backgroundColor = Color(0.12f, 0.13f, 0.16f, 1);
    cam->transform().setPosition(kStand + Vec3{0, 5, -17});
    cam->transform().lookAt(kStand + Vec3{0, 1.6f, 0});
    // While this camera is off the yard's view shows; switching it on is enough to cover that
    // view, because of its higher depth.
    cam->setActive(false);
    // This field holds the stand's camera. The object tagged "MainCamera" is the other one, in the
    // yard.
    m->mainCamera = cam;
    return hall;
}

// The panel is clear so that the yard shows behind it. It is the one panel left active, so it is
// what the player sees first.
GameObject* buildMainPanel(Scene& s, GameObject* canvas, MainMenuManager* m) {
    GameObject* p = ui::panel(canvas, "MainPanel", Color::clear());
    // On the farm's title board, under the corner's banner.
    constexpr Vec2 kBoard{600, 150};
    GameObject* title = ui::rect(p, "Title", ui::kTopLeft, {40, -100}, kBoard);
    // The board is drawn at the size it is shown at, both taken from kBoard, so the picture isn't
    // stretched.
    ui::picture(title, "Board", titleBoard(static_cast<int>(kBoard.x), static_cast<int>(kBoard.y)),
                ui::kCentre, {0, 0}, kBoard);
    ui::title(title, "Text", "BUS DEPOT", ui::kTop, {0, -14}, {560, 90}, 72, ui::style::kTitle);
    ui::label(title, "Subtitle", "buy a bus, drive the town's routes", ui::kBottom, {0, 18},
              {560, 36}, 24, ui::style::kText)
        ->shadowColor = ui::style::kTextShadow;
    ui::roundOff(ui::image(p, "Column", ui::kTopRight, {-30, -90}, {350, 420}, kBackdrop), 20);
    // Centres the buttons in the column behind them: the column is inset by 30 and is 50 wider
    // than a button, so 30 + 25 = 55.
    const float x = -55;
    menuButton(p, "PlayButton", "PLAY", ui::kTopRight, {x, -100}, {300, 90}, m, "Play", kGreen);
    menuButton(p, "RateButton", "RATE US", ui::kTopRight, {x, -202}, {300, 62}, m, "Rateus", kGrey);
    menuButton(p, "MoreButton", "MORE GAMES", ui::kTopRight, {x, -274}, {300, 62}, m, "more",
               kGrey);
    // Leaving for the farm goes through SideModes, not the manager. It sits on a scene object of
    // its own, which is why this builder needs the scene as well as the canvas.
    auto* side = s.createObject("SideModes")->addComponent<SideModes>();
    ui::button(p, "FarmButton", "FARM GAME", ui::kTopRight, {x, -346}, {300, 62}, side,
               "BackToFarm", {}, kOrange);
    // The caption says EXIT but the word sent is "Back", the same as from the other panels' back
    // buttons.
    menuButton(p, "ExitButton", "EXIT", ui::kTopRight, {x, -418}, {300, 62}, m, "Back", kRed);
    return p;
}

// Besides laying out the panel, this hands the manager the balance, the price and the two buttons
// that change with the bus on show.
GameObject* buildStandPanel(GameObject* canvas, MainMenuManager* m) {
    GameObject* p = ui::panel(canvas, "StandPanel", Color::clear());
    menuButton(p, "BackButton", "BACK", ui::kTopLeft, {30, -95}, {180, 66}, m, "Back", kGrey);
    menuButton(p, "LeftButton", "<", ui::kLeft, {40, 90}, {110, 110}, m, "Left", kGrey);
    menuButton(p, "RightButton", ">", ui::kRight, {-40, 90}, {110, 110}, m, "Right", kGrey);
    GameObject* info = ui::rect(p, "Info", ui::kBottomRight, {-40, 100}, {360, 230});
    // The focus starts on whichever of buy and drive the bus on show has.
    info->addComponent<FocusStart>()->pick = FocusStart::Pick::FirstBelow;
    info->addComponent<Image>()->color = kBackdrop;
    ui::label(info, "Caption", "BALANCE", ui::kTopLeft, {14, -8}, {150, 50}, 24, Color::white())
        ->alignment = TextAlignment::MiddleLeft;
    Text* score = ui::label(info, "Scoretext", "0", ui::kTopRight, {-14, -8}, {180, 50}, 34, kGold);
    score->alignment = TextAlignment::MiddleRight;
    m->Scoretext = score;
    Text* price = ui::label(info, "Price", "Free", ui::kTop, {0, -64}, {340, 60}, 44, kGold);
    m->PriceText = price;
    Button* buy = ui::button(info, "BuyButton", "BUY", ui::kBottom, {0, 12}, {320, 80}, m,
                             "buyBuses", {}, kOrange);
    Button* play =
        menuButton(info, "PlayButton", "DRIVE", ui::kBottom, {0, 12}, {320, 80}, m, "Next", kGreen);
    // BUY and DRIVE occupy the same place, so only one of them should be active at a time. DRIVE
    // is shown first, which matches the "Free" price and bus 0 on the stand.
    buy->gameObject()->setActive(false);
    m->buyButton = buy->gameObject();
    m->playButton = play->gameObject();
    p->setActive(false);
    return p;
}

// The words "1" and "3" match the names of the grids, Grid1Panel and Grid3Panel. The buttons have
// empty captions because each carries two labels of its own.
GameObject* buildSetsPanel(GameObject* canvas, MainMenuManager* m) {
    GameObject* p = ui::panel(canvas, "SetsPanel", Color(0.05f, 0.07f, 0.1f, 0.5f));
    ui::title(p, "Title", "CHOOSE YOUR ROUTES", ui::kTop, {0, -95}, {760, 66}, 48, kOrange);
    menuButton(p, "BackButton", "BACK", ui::kTopLeft, {30, -95}, {180, 66}, m, "Back", kGrey);
    Button* town = menuButton(p, "TownButton", "", ui::kCentre, {-10, 40}, {300, 220}, m, "1",
                              Color(0.2f, 0.4f, 0.6f, 1));
    town->gameObject()->addComponent<FocusStart>();
    ui::label(town->gameObject(), "Name", "TOWN ROUTES", ui::kCentre, {0, 30}, {320, 60}, 38,
              Color::white());
    ui::label(town->gameObject(), "Line", "from the depot", ui::kCentre, {0, -30}, {320, 40}, 26,
              kGold);
    Button* country = menuButton(p, "CountryButton", "", ui::kCentre, {340, 40}, {300, 220}, m, "3",
                                 Color(0.3f, 0.5f, 0.25f, 1));
    ui::label(country->gameObject(), "Name", "RING ROUTES", ui::kCentre, {0, 30}, {320, 60}, 38,
              Color::white());
    ui::label(country->gameObject(), "Line", "round the far side", ui::kCentre, {0, -30}, {320, 40},
              26, kGold);
    p->setActive(false);
    return p;
}

/// A grid of one level set: child 0 its header, child 1 its level buttons in order.
GameObject* buildGrid(GameObject* canvas, MainMenuManager* m, const std::string& name,
                      const std::string& title) {
    GameObject* p = ui::panel(canvas, name, Color(0.05f, 0.07f, 0.1f, 0.5f));
    // Made before the level buttons, since creation order gives the child indices; a child added
    // ahead of either would shift them.
    GameObject* header = ui::rect(p, "Header", ui::kTop, {0, -60}, {1280, 100});
    ui::title(header, "Title", title, ui::kTop, {0, -35}, {760, 66}, 48, kOrange);
    menuButton(header, "BackButton", "BACK", ui::kTopLeft, {30, -35}, {180, 66}, m, "Back", kGrey);
    GameObject* levels = ui::rect(p, "Levels", ui::kCentre, {0, 100}, {1000, 200});
    levels->addComponent<FocusStart>()->pick = FocusStart::Pick::LastBelow;  // the last open
    for (int n = 1; n <= kBusLevels; ++n) {
        // Level 3 is the middle of five, so the offsets are -380, -190, 0, 190 and 380, with gaps
        // of 30 between buttons 160 wide. A different kBusLevels needs a different middle.
        const float x = (static_cast<float>(n) - 3) * 190;
        // Both grids send just the level number, so the manager must already know which set was
        // chosen on the panel before.
        Button* b = ui::button(levels, "Level" + std::to_string(n), std::to_string(n), ui::kCentre,
                               {x, 0}, {160, 160}, m, "LevelSelect", n, kGreen);
        // Every level starts locked, and this builder opens none of them.
        b->interactable = false;
        // The labels run from 2 stops at level 1 to 6 at level 5, and six is also the number of
        // stops in the bus level. A sixth level would need another stop there.
        ui::label(b->gameObject(), "Stops", std::to_string(1 + n) + " stops", ui::kBottom, {0, 12},
                  {150, 30}, 22, kGold);
    }
    p->setActive(false);
    return p;
}

// The background is fully opaque, hiding the scene, and there are no buttons, so nothing can be
// pressed while it is up.
GameObject* buildLoading(GameObject* canvas) {
    GameObject* p = ui::panel(canvas, "LoadingPanel", Color(0.05f, 0.07f, 0.1f, 1));
    ui::title(p, "Title", "BUS DEPOT", ui::kCentre, {0, 120}, {900, 100}, 72, kOrange);
    ui::label(p, "Caption", "STARTING THE ENGINE...", ui::kCentre, {0, 10}, {700, 60}, 36,
              Color::white());
    p->setActive(false);
    return p;
}

GameObject* buildExit(GameObject* canvas, MainMenuManager* m) {
    GameObject* p = ui::panel(canvas, "ExitPanel", Color(0, 0, 0, 0.6f));
    // Up and to the right, clear of the medium rectangle in the bottom-left corner.
    GameObject* box = ui::card(p, "Dialog", ui::kCentre, {120, 110}, {720, 300}, kDialog);
    ui::label(box, "Question", "Do you want to quit the game?", ui::kTop, {0, -70}, {660, 80}, 38,
              Color::white());
    menuButton(box, "YesButton", "YES", ui::kBottom, {-150, 40}, {240, 90}, m, "Yes", kRed);
    // A stray Enter keeps the game running.
    menuButton(box, "NoButton", "NO", ui::kBottom, {150, 40}, {240, 90}, m, "No", kGreen)
        ->gameObject()
        ->addComponent<FocusStart>();
    p->setActive(false);
    return p;
}

}  // namespace

void buildBusShowroom(Scene& s) {
    buildYard(s);
    GameObject* managerObject = s.createObject("MainMenuManager");
    auto* m = managerObject->addComponent<MainMenuManager>();
    managerObject->addComponent<AudioSource>();
    // The clip is registered with the engine's audio, and the manager keeps just a pointer to the
    // entry that call returns.
    m->click = &s.engine().audio().addClip(
        AudioClip::tone("showroom click", 1400, 0.04f, ToneShape::Sine));
    buildStand(s, m);

    GameObject* canvas = ui::canvas(s, "Canvas");
    // A panel's place in this list is its index in the manager: 0 main, 1 stand, 2 sets, 3 town
    // grid, 4 loading, 5 exit, 6 ring grid. Braced lists are evaluated left to right, so the
    // panels are also created on the canvas in that order.
    m->menupanel = {buildMainPanel(s, canvas, m),
                    buildStandPanel(canvas, m),
                    buildSetsPanel(canvas, m),
                    buildGrid(canvas, m, "Grid1Panel", "TOWN ROUTES"),
                    buildLoading(canvas),
                    buildExit(canvas, m),
                    buildGrid(canvas, m, "Grid3Panel", "RING ROUTES")};
}

}  // namespace fg::scenes
