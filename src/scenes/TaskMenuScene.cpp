// The task levels' menu: the farm seen from a slowly circling camera, and the dialogues of
// mainmenuScript and the task grid of lvlslct on one canvas.

#include "scenes/TaskMenuScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "menu/Levels.h"
#include "menu/MenuLink.h"
#include "menu/imageColor.h"
#include "menu/lvlslct.h"
#include "menu/mainmenuScript.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "scenes/Props.h"
#include "scenes/TaskWorld.h"
#include "scenes/Widgets.h"
#include "vehicle/Cameramove.h"

namespace fg::scenes {

namespace {

namespace fs = farmstead;

constexpr int kTaskLevels = 10;
constexpr Color kDialog{0.1f, 0.14f, 0.1f, 0.94f};
constexpr Color kGreen{0.2f, 0.5f, 0.22f, 1};
constexpr Color kOrange{0.88f, 0.45f, 0.1f, 1};
constexpr Color kGrey{0.35f, 0.35f, 0.4f, 1};
constexpr Color kRed{0.7f, 0.15f, 0.12f, 1};
constexpr Color kGold{1, 0.85f, 0.25f, 1};

// Screens keep right of the bottom-left corner (the medium banner) and off the top and
// bottom edges (the standard banners) that the ads of the screen before may leave showing.
constexpr float kRightColumn = 350;

const char* kTaskNames[kTaskLevels] = {"Start up",    "Wheat",       "Spraying", "Ploughing",
                                       "Hay",         "Grain",       "Barley",   "Hay again",
                                       "Grain again", "Barley again"};

/// The lock picture: a padlock on a dark tile.
Sprite padlock() {
    constexpr int kW = 96;
    constexpr int kH = 72;
    std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
            p[0] = 38;
            p[1] = 42;
            p[2] = 40;
            p[3] = 240;
            const float cx = static_cast<float>(x) - kW * 0.5f + 0.5f;
            const float cy = static_cast<float>(y) + 0.5f;
            const bool body = std::fabs(cx) < 13 && cy > 10 && cy < 32;
            const float r = std::sqrt(cx * cx + (cy - 32) * (cy - 32));
            const bool shackle = cy >= 32 && r > 7 && r < 11;
            const bool keyhole = std::fabs(cx) < 2 && cy > 16 && cy < 25;
            if ((body && !keyhole) || shackle) {
                p[0] = 205;
                p[1] = 170;
                p[2] = 60;
                p[3] = 255;
            }
        }
    }
    return Sprite::fromPixels("lock", kW, kH, std::move(px));
}

void buildBackdrop(Scene& s) {
    fs::Terrain terrain;
    fs::daylight(s);
    fs::ground(s, terrain);
    GameObject* farm = s.createObject("Farm");
    fs::barn(s, farm, fs::on(terrain, -8, 14), 160);
    fs::silo(s, farm, fs::on(terrain, 8, 16));
    fs::fence(s, farm, terrain, {-20, 0, 0}, {20, 0, 0});
    for (int i = 0; i < 6; ++i) {
        fs::tree(s, farm, fs::on(terrain, -30.0f + 12.0f * i, 30.0f + 4.0f * (i % 2)), 1.1f);
        fs::hayBale(s, farm, fs::on(terrain, -14.0f + 5.5f * i, -6.0f), 15.0f * i);
    }
    GameObject* centre = s.createObject("ViewCentre");
    centre->transform().setPosition(fs::on(terrain, 0, 6, 2));
    GameObject* cam = s.createObject("MenuCamera");
    cam->setTag("MainCamera");
    auto* lens = cam->addComponent<Camera>();
    lens->fieldOfView = 55;
    lens->backgroundColor = Color(0.6f, 0.76f, 0.92f, 1);
    cam->transform().setPosition(fs::on(terrain, 0, -26, 9));
    cam->transform().lookAt(centre->transform().position());
    auto* orbit = cam->addComponent<Cameramove>();
    orbit->Target = centre;
    orbit->rotationangle = 0.05f;
}

GameObject* box(GameObject* panel, Vec2 size) {
    GameObject* b = ui::rect(panel, "Box", ui::kCentre, {kRightColumn * 0.5f, 10}, size);
    b->addComponent<Image>()->color = kDialog;
    return b;
}

}  // namespace

void buildTaskMenu(Scene& s) {
    buildBackdrop(s);
    auto* menu = s.createObject("MenuScript")->addComponent<mainmenuScript>();
    auto* grid = s.createObject("LevelSelect")->addComponent<lvlslct>();
    auto* home = s.createObject("FarmMenuLink")->addComponent<MenuLink>();
    home->scene = "MainMenu";
    GameObject* canvas = ui::canvas(s, "Canvas");

    GameObject* main = ui::panel(canvas, "MainPanel", Color::clear());
    GameObject* column = ui::rect(main, "Column", ui::kRight, {-60, 0}, {440, 560});
    column->addComponent<Image>()->color = Color(0.05f, 0.1f, 0.05f, 0.6f);
    ui::label(column, "Title", "FARM TASKS", ui::kTop, {0, -30}, {420, 70}, 52, kOrange);
    ui::button(column, "PlayButton", "PLAY", ui::kTop, {0, -130}, {340, 80}, menu, "play", {},
               kGreen);
    ui::button(column, "HelpButton", "HOW TO PLAY", ui::kTop, {0, -225}, {340, 70}, menu, "help",
               {}, kGrey);
    ui::button(column, "MoreButton", "MORE GAMES", ui::kTop, {0, -305}, {340, 70}, menu, "more", {},
               kGrey);
    ui::button(column, "QuitButton", "QUIT", ui::kTop, {0, -385}, {340, 70}, menu, "quit", {},
               kRed);
    ui::button(column, "FarmButton", "BACK TO THE FARM", ui::kTop, {0, -465}, {340, 70}, home,
               "open", {}, kOrange);

    // The selections dialogue: the grid's own panel.
    GameObject* selection =
        ui::panel(canvas, "SelectionsDialogue", Color(0.05f, 0.1f, 0.05f, 0.8f));
    ui::label(selection, "Title", "CHOOSE A TASK", ui::kTop, {kRightColumn * 0.5f, -100}, {700, 70},
              48, kOrange);
    GameObject* cells = ui::rect(selection, "Grid", ui::kCentre, {kRightColumn * 0.5f, -10},
                                 {5 * 164.0f, 2 * 150.0f});
    const Sprite lock = padlock();
    for (int i = 0; i < kTaskLevels; ++i) {
        const int n = i + 1;
        const Vec2 at{static_cast<float>(i % 5) * 164.0f, -static_cast<float>(i / 5) * 150.0f};
        Button* b = ui::button(cells, "Level" + std::to_string(n), "", ui::kTopLeft, at, {150, 136},
                               grid, "selection", n, kGreen);
        b->interactable = false;
        ui::label(b->gameObject(), "Number", std::to_string(n), ui::kTop, {0, -8}, {140, 60}, 46,
                  Color::white());
        ui::label(b->gameObject(), "Name", kTaskNames[i], ui::kBottom, {0, 8}, {146, 34}, 22,
                  Color(0.95f, 0.95f, 0.85f, 1));
        auto* lockPicture = b->gameObject()->addComponent<Levels>();
        lockPicture->LevelNumber = n;
        lockPicture->Locked = lock;
        grid->LevelsToUnlock.push_back(b->gameObject());
    }
    ui::button(selection, "BackButton", "BACK", ui::kLeft, {40, 110}, {240, 70}, grid, "backbtnSS",
               {}, kGrey);
    ui::button(selection, "FarmMenuButton", "FARM MENU", ui::kLeft, {40, 20}, {240, 70}, grid,
               "backbtn", {}, kOrange);
    selection->setActive(false);
    grid->lvls = selection;
    menu->selectionsDialogue = selection;

    GameObject* help = ui::panel(canvas, "HelpDialogue", Color(0, 0, 0, 0.55f));
    GameObject* hb = box(help, {640, 440});
    ui::label(hb, "Title", "HOW TO PLAY", ui::kTop, {0, -30}, {600, 60}, 44, kOrange);
    const char* lines[] = {"Each task is a piece of farm work against the clock.",
                           "Turn the wheel and press GAS to drive; let go to slow down.",
                           "BRAKE pulls you back and reverses.",
                           "Finish a task to open the next one."};
    for (int i = 0; i < 4; ++i) {
        ui::label(hb, "Line" + std::to_string(i), lines[i], ui::kTop,
                  {0, -110.0f - 52.0f * static_cast<float>(i)}, {610, 44}, 24, Color::white());
    }
    ui::button(hb, "BackButton", "BACK", ui::kBottom, {0, 30}, {240, 70}, menu, "back", {}, kGrey);
    menu->helpdialogue = help;

    GameObject* quit = ui::panel(canvas, "QuitDialogue", Color(0, 0, 0, 0.6f));
    GameObject* qb = box(quit, {620, 320});
    ui::label(qb, "Question", "Do you want to quit the game?", ui::kTop, {0, -60}, {580, 70}, 34,
              Color::white());
    ui::button(qb, "YesButton", "YES", ui::kBottom, {-140, 50}, {220, 80}, menu, "onYes", {}, kRed);
    ui::button(qb, "NoButton", "NO", ui::kBottom, {140, 50}, {220, 80}, menu, "onNO", {}, kGreen);
    menu->quitdialogue = quit;

    GameObject* loading = ui::panel(canvas, "Loading", Color(0.06f, 0.1f, 0.06f, 1));
    ui::label(loading, "Title", "FARM TASKS", ui::kCentre, {kRightColumn * 0.5f, 130}, {800, 90},
              64, kOrange);
    Text* caption = ui::label(loading, "Caption", "LOADING...", ui::kCentre,
                              {kRightColumn * 0.5f, 20}, {600, 60}, 36, Color::white());
    Image* frame = ui::image(loading, "Bar", ui::kCentre, {kRightColumn * 0.5f, -60}, {560, 36},
                             Color(0, 0, 0, 0.6f));
    Image* fill = ui::image(frame->gameObject(), "Fill", ui::kCentre, {0, 0}, {548, 26}, kGold);
    fill->fillMethod = FillMethod::Horizontal;
    auto* progress = loading->addComponent<imageColor>();
    progress->ima = fill;
    progress->image = caption->gameObject();
    progress->images = frame->gameObject();
    menu->loading = loading;
    grid->loading = loading;
}

void addTaskLevelsButton(GameObject* panel) {
    Button* b = ui::button(panel, "TaskLevelsButton", "FARM TASKS", ui::kLeft, {110, 175},
                           {320, 64}, nullptr, "", {}, Color(0.55f, 0.35f, 0.12f, 1));
    auto* link = b->gameObject()->addComponent<MenuLink>();
    link->scene = "Main Menu";
    b->addBinding(link, "open");
}

}  // namespace fg::scenes
