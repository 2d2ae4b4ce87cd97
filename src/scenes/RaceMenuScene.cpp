/*
 * Builds the race menu: the course as a backdrop, a stand of bicycles with a camera on it, and one
 * canvas of panels. The GameMenu and the GUIManager are made before the stand and the panels,
 * because the builders hand them to the buttons as targets or fill their lists. Each panel builder
 * returns what it made, and buildRaceMenu stores it in the menu's fields so that the menu can
 * reach it. The title and the main panel are left active, while the other panels are hidden by
 * their own builders.
 */
#include "scenes/RaceMenuScene.h"

#include <string>

#include "menu/ObjectRotate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/FocusStart.h"
#include "platform/ui/Ui.h"
#include "race/GUIManager.h"
#include "race/GameMenu.h"
#include "scenes/Bicycles.h"
#include "scenes/Props.h"
#include "scenes/RaceCourse.h"
#include "scenes/RaceTrack.h"
#include "scenes/Widgets.h"
#include "vehicle/RMCSmoothFollow.h"

namespace fg::scenes {

namespace {

constexpr Color kBackdrop{0.04f, 0.08f, 0.06f, 0.6f};
constexpr Color kDialog{0.1f, 0.14f, 0.12f, 0.96f};
constexpr Color kGreen{0.2f, 0.5f, 0.22f, 1};
constexpr Color kGrey{0.35f, 0.35f, 0.4f, 1};
constexpr Color kRed{0.7f, 0.15f, 0.12f, 1};
constexpr Color kOrange{0.9f, 0.45f, 0.1f, 1};
constexpr Color kGold{1, 0.85f, 0.25f, 1};

// All of these buttons call the same GameMenu method, "Buttons", and differ only in the text they
// hand it, so a new button needs a name which that method knows. The text is wrapped in
// std::string because the same argument also carries an int for the race card and nothing for the
// bicycle arrows.
Button* menuButton(GameObject* parent, const std::string& name, const std::string& caption,
                   Vec2 anchor, Vec2 pos, Vec2 size, GameMenu* menu, const char* buttonName,
                   Color c) {
    return ui::button(parent, name, caption, anchor, pos, size, menu, "Buttons",
                      std::string(buttonName), c);
}

/// The stand beside the start where the bicycles turn; returns the point the camera
/// circles.
GameObject* buildStand(Scene& s, GUIManager* showcase) {
    const race::Track& t = race::track();
    const float at = race::kStartArc + 10;
    Vec3 p = t.at(at, -(race::kRoadWidth * 0.5f + 7));
    // The height comes from the ground under the stand, not from the road. groundHeight blends
    // from road to land between 2 and 14 m past the edge, so at 7 m the ground is already about 38
    // per cent of the way to the land's own height.
    p.y = race::groundHeight(p.x, p.z);
    GameObject* stand = props::marker(s, nullptr, "Stand", p, t.yaw(at));
    props::cylinder(s, stand, "Base", {0, 0.15f, 0}, 2.2f, 0.3f, Color(0.22f, 0.24f, 0.28f, 1));
    props::cylinder(s, stand, "Rim", {0, 0.05f, 0}, 2.35f, 0.1f, kGold);
    GameObject* table = props::marker(s, stand, "Turntable", {0, 0.3f, 0});
    table->addComponent<ObjectRotate>()->speed = 20;
    // The four bicycles share one spot on the turntable and would overlap if shown together. They
    // enter the list in the order of the colour numbers, so colour 1 is at index 0.
    for (int c = 1; c <= 4; ++c) {
        GameObject* b = props::marker(s, table, std::string("Bicycle") + cycleName(c), {});
        buildBicycle(s, b, cycleColour(c));
        showcase->bikes.push_back(b);
    }
    return stand;
}

GameObject* buildMainPanel(GameObject* canvas, GameMenu* menu) {
    // A column on the right under the top-right banner: the medium rectangle and the
    // bottom-left banner keep the left, the colour choice's buttons the bottom middle.
    GameObject* p = ui::panel(canvas, "MainPanel", Color::clear());
    // The column is 350 wide and 30 in from the right edge; the buttons are 300 wide and 55 in,
    // which leaves 25 on both sides. The last button ends at 424 + 62 = 486, inside the column's
    // lower edge at 90 + 420 = 510.
    ui::image(p, "Column", ui::kTopRight, {-30, -90}, {350, 420}, kBackdrop);
    const float x = -55;
    menuButton(p, "PlayButton", "PLAY", ui::kTopRight, {x, -100}, {300, 90}, menu, "play", kGreen);
    menuButton(p, "HomeButton", "FARM TASKS", ui::kTopRight, {x, -202}, {300, 66}, menu, "Home",
               kOrange);
    menuButton(p, "RateButton", "RATE US", ui::kTopRight, {x, -280}, {300, 62}, menu, "rateus",
               kGrey);
    menuButton(p, "MoreButton", "MORE GAMES", ui::kTopRight, {x, -352}, {300, 62}, menu, "more",
               kGrey);
    menuButton(p, "ExitButton", "EXIT", ui::kTopRight, {x, -424}, {300, 62}, menu, "exit", kRed);
    return p;
}

GameObject* buildTitle(GameObject* canvas) {
    GameObject* t = ui::rect(canvas, "Title", ui::kTopLeft, {40, -130}, {720, 140});
    ui::label(t, "Text", "BICYCLE RACE", ui::kTop, {0, 0}, {720, 100}, 84, kOrange);
    ui::label(t, "Subtitle", "beat two rivals down the country road", ui::kBottom, {0, 0},
              {720, 44}, 28, Color::white());
    return t;
}

GameObject* buildCyclePanel(GameObject* canvas, GameMenu* menu, GUIManager* showcase) {
    GameObject* p = ui::panel(canvas, "CyclePanel", Color::clear());
    // Laid out to stay clear of the main panel, which "back" brings up over this one.
    ui::label(p, "Title", "CHOOSE YOUR BICYCLE", ui::kTop, {0, -95}, {760, 66}, 48, kOrange);
    menuButton(p, "BackButton", "BACK", ui::kBottom, {0, 12}, {180, 60}, menu, "back", kGrey);
    // The arrows call the showcase, not the menu, and pass no argument.
    ui::button(p, "PreviousBike", "<", ui::kCentre, {-170, 120}, {90, 90}, showcase, "previous", {},
               kGrey);
    ui::button(p, "NextBike", ">", ui::kCentre, {170, 120}, {90, 90}, showcase, "next", {}, kGrey);
    // The order follows the colour numbers 1 to 4. Each string serves both as the object's name
    // and as the text sent to the menu, so renaming one changes what the menu receives.
    const char* names[] = {"CycleRed", "CycleBlue", "CycleYellow", "CycleGreen"};
    // Two by two under the bicycle, right of the medium rectangle's corner.
    for (int c = 1; c <= 4; ++c) {
        // Odd numbers go left and even ones right, shifted by 30: x is -75 or 135. Colours 1 and 2
        // take the upper row at 195, 3 and 4 the lower one at 90, which clears the top of "back"
        // at 12 + 60 = 72.
        const float x = (c % 2 == 1 ? -105.0f : 105.0f) + 30;
        const float y = c <= 2 ? 195.0f : 90.0f;
        Button* colour = menuButton(p, names[c - 1], cycleName(c), ui::kBottom, {x, y}, {200, 86},
                                    menu, names[c - 1], cycleColour(c));
        if (c == 1) {
            colour->gameObject()->addComponent<FocusStart>();  // the colours, not "back"
        }
    }
    p->setActive(false);
    return p;
}

GameObject* buildLevelPanel(GameObject* canvas, GameMenu* menu) {
    GameObject* p = ui::panel(canvas, "LevelPanel", Color::clear());
    ui::label(p, "Title", "SELECT RACE", ui::kTop, {0, -95}, {700, 70}, 50, kOrange);
    menuButton(p, "BackButton", "BACK", ui::kTopLeft, {30, -95}, {180, 66}, menu, "back", kGrey);
    GameObject* grid = ui::rect(p, "Grid", ui::kCentre, {0, -10}, {520, 300});
    grid->addComponent<Image>()->color = kBackdrop;
    // The whole card is a single button with an empty caption; the labels below are laid over it.
    // The 1 it sends is an int, unlike the text the other menu buttons send.
    Button* race = ui::button(grid, "Level1", "", ui::kCentre, {0, 0}, {460, 240}, menu,
                              "Levelselection", 1, Color(0.15f, 0.42f, 0.2f, 1));
    GameObject* card = race->gameObject();
    card->addComponent<FocusStart>();
    ui::label(card, "Name", "COUNTRY ROAD", ui::kTop, {0, -30}, {440, 60}, 44, Color::white());
    // These facts are fixed text, not read from the track or the opponents, so a change to the
    // course has to be repeated here.
    ui::label(card, "Facts", "600 m  -  hills  -  2 rivals", ui::kCentre, {0, -5}, {440, 40}, 28,
              kGold);
    ui::label(card, "Go", "RACE!", ui::kBottom, {0, 25}, {440, 50}, 36, Color::white());
    p->setActive(false);
    return p;
}

GameObject* buildExitPanel(GameObject* canvas, GameMenu* menu) {
    GameObject* p = ui::panel(canvas, "ExitPanel", Color(0, 0, 0, 0.6f));
    // Up and to the right, clear of the medium rectangle in the bottom-left corner.
    GameObject* box = ui::rect(p, "Dialog", ui::kCentre, {120, 110}, {720, 300});
    box->addComponent<Image>()->color = kDialog;
    ui::label(box, "Question", "Do you want to quit the game?", ui::kTop, {0, -70}, {660, 80}, 38,
              Color::white());
    menuButton(box, "YesButton", "YES", ui::kBottom, {-150, 40}, {240, 90}, menu, "yes", kRed);
    // A stray Enter keeps the game running.
    menuButton(box, "NoButton", "NO", ui::kBottom, {150, 40}, {240, 90}, menu, "no", kGreen)
        ->gameObject()
        ->addComponent<FocusStart>();
    p->setActive(false);
    return p;
}

GameObject* buildLoading(GameObject* canvas) {
    // The only panel here with a fully opaque background, so it can cover the scene behind it.
    GameObject* p = ui::panel(canvas, "Loading", Color(0.05f, 0.09f, 0.07f, 1));
    ui::label(p, "Title", "BICYCLE RACE", ui::kCentre, {0, 200}, {900, 100}, 72, kOrange);
    ui::label(p, "Caption", "GET READY...", ui::kCentre, {0, 110}, {600, 60}, 36, Color::white());
    p->setActive(false);
    return p;
}

}  // namespace

void buildRaceMenu(Scene& s) {
    buildRaceCourse(s, false);
    auto* menu = s.createObject("GameMenu")->addComponent<GameMenu>();
    auto* showcase = s.createObject("Showcase")->addComponent<GUIManager>();
    GameObject* stand = buildStand(s, showcase);

    // Three viewpoints on the stand: the start behind it, the bicycles close up, and the
    // course from above. They share the stand, so the camera glides round and up.
    const float yaw = stand->transform().eulerAngles().y;
    const Vec3 centre = stand->transform().position();
    // The three points differ in height and heading only. The heading decides the side from which
    // the camera looks, since it stands behind the point's forward direction.
    menu->CamPos1 = props::marker(s, nullptr, "CamPos1", centre + Vec3{0, 1.0f, 0}, yaw + 70);
    menu->CamPos2 = props::marker(s, nullptr, "CamPos2", centre + Vec3{0, 0.7f, 0}, yaw + 130);
    menu->CamPos3 = props::marker(s, nullptr, "CamPos3", centre + Vec3{0, 7.0f, 0}, yaw + 20);

    GameObject* cam = s.createObject("MenuCamera");
    cam->setTag("MainCamera");
    auto* lens = cam->addComponent<Camera>();
    lens->fieldOfView = 55;
    lens->farClipPlane = 700;
    lens->backgroundColor = Color(0.55f, 0.75f, 0.95f, 1);
    auto* follow = cam->addComponent<RMCSmoothFollow>();
    follow->target = menu->CamPos1;
    follow->distance = 7;
    follow->height = 1.6f;
    follow->heightDamping = 2;
    follow->rotationDamping = 2.5f;
    // Puts the camera where the follow script's own settings would have it, 7 m behind the first
    // viewpoint and 1.6 m above it, so the menu does not open with a long glide. The distance and
    // height must therefore be set before this.
    const Vec3 start = menu->CamPos1->transform().position() -
                       menu->CamPos1->transform().forward() * follow->distance;
    cam->transform().setPosition(start + Vec3{0, follow->height, 0});
    cam->transform().lookAt(menu->CamPos1->transform().position());
    menu->cam1 = cam;

    GameObject* canvas = ui::canvas(s, "Canvas");
    menu->Tittle = buildTitle(canvas);
    menu->MenuPenal = buildMainPanel(canvas, menu);
    menu->CycleSelection = buildCyclePanel(canvas, menu, showcase);
    menu->LevelSelection = buildLevelPanel(canvas, menu);
    menu->ExitPenal = buildExitPanel(canvas, menu);
    menu->Loading = buildLoading(canvas);
}

}  // namespace fg::scenes
