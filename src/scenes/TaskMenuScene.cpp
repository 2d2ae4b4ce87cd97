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
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/FocusStart.h"
#include "platform/ui/Ui.h"
#include "scenes/MoreGamesPanel.h"
#include "scenes/Props.h"
#include "scenes/TaskWorld.h"
#include "scenes/UiStyle.h"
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

// This menu shows no ads of its own, so the banners the screen before left may still show:
// the standard ones along the top and bottom edges and the medium rectangle in the lower
// middle or lower left. Everything stays in the right-hand column and the band under the
// top banners.

const char* kTaskNames[kTaskLevels] = {"Start up",    "Wheat",       "Spraying", "Ploughing",
                                       "Hay",         "Grain",       "Barley",   "Hay again",
                                       "Grain again", "Barley again"};

/// The open picture: a plain green tile.
Sprite openTile() {
    constexpr int kW = 150;
    constexpr int kH = 136;
    std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = 51;
        px[i + 1] = 128;
        px[i + 2] = 56;
        px[i + 3] = 255;
    }
    return Sprite::fromPixels("open", kW, kH, std::move(px));
}

/// The lock picture: a dark tile with a padlock in its top-right corner, clear of the
/// level's number and name.
Sprite padlock() {
    constexpr int kW = 150;
    constexpr int kH = 136;
    std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
            p[0] = 70;
            p[1] = 78;
            p[2] = 74;
            p[3] = 255;
            // Rows count from the bottom: the lock sits at the top right.
            const float cx = static_cast<float>(x) + 0.5f - 128;
            const float cy = static_cast<float>(y) + 0.5f - 100;
            const bool body = std::fabs(cx) < 11 && cy > -6 && cy < 12;
            const float r = std::sqrt(cx * cx + (cy - 12) * (cy - 12));
            const bool shackle = cy >= 12 && r > 5.5f && r < 9;
            const bool keyhole = std::fabs(cx) < 1.6f && cy > -1 && cy < 6;
            if ((body && !keyhole) || shackle) {
                p[0] = 250;
                p[1] = 210;
                p[2] = 90;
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

/// A box in the right-hand column, `height` tall and centred on the screen's height.
GameObject* rightColumn(GameObject* panel, const std::string& name, float height) {
    GameObject* b = ui::rect(panel, name, ui::kRight, {-20, 0}, {390, height});
    auto* card = b->addComponent<Image>();
    card->color = kDialog;
    ui::roundOff(card, ui::style::kCardRadius, true);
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
    GameObject* column = rightColumn(main, "Column", 500);
    column->getComponent<Image>()->color = Color(0.05f, 0.1f, 0.05f, 0.7f);
    ui::roundOff(column->getComponent<Image>(), ui::style::kCardRadius, true);
    ui::title(column, "Title", "FARM TASKS", ui::kTop, {0, -24}, {370, 70}, 48, kOrange);
    struct Entry {
        const char* name;
        const char* caption;
        Component* target;
        const char* op;
        Color colour;
    };
    const Entry entries[] = {{"PlayButton", "PLAY", menu, "play", kGreen},
                             {"HelpButton", "HOW TO PLAY", menu, "help", kGrey},
                             {"MoreButton", "MORE GAMES", menu, "more", kGrey},
                             {"QuitButton", "QUIT", menu, "quit", kRed},
                             {"FarmButton", "BACK TO THE FARM", home, "open", kOrange}};
    for (int i = 0; i < 5; ++i) {
        const Entry& e = entries[i];
        ui::button(column, e.name, e.caption, ui::kTop,
                   {0, -100.0f - 78.0f * static_cast<float>(i)}, {330, i == 0 ? 70.0f : 62.0f},
                   e.target, e.op, {}, e.colour);
    }

    // The selections dialogue, the grid's own panel, in the band under the top banners.
    GameObject* selection =
        ui::panel(canvas, "SelectionsDialogue", Color(0.06f, 0.11f, 0.06f, 0.97f));
    ui::title(selection, "Title", "CHOOSE A TASK", ui::kTopLeft, {30, -90}, {410, 70}, 44, kOrange);
    ui::button(selection, "BackButton", "BACK", ui::kTopLeft, {40, -170}, {300, 60}, grid,
               "backbtnSS", {}, kGrey);
    ui::button(selection, "FarmMenuButton", "FARM MENU", ui::kTopLeft, {40, -240}, {300, 60}, grid,
               "backbtn", {}, kOrange);
    GameObject* cells =
        ui::rect(selection, "Grid", ui::kTopRight, {-30, -85}, {5 * 160.0f - 10, 2 * 128.0f - 8});
    // Keys start on the last task open, as on the farm's level grid.
    cells->addComponent<FocusStart>()->pick = FocusStart::Pick::LastBelow;
    const Sprite lock = padlock();
    const Sprite tile = openTile();
    for (int i = 0; i < kTaskLevels; ++i) {
        const int n = i + 1;
        const Vec2 at{static_cast<float>(i % 5) * 160.0f, -static_cast<float>(i / 5) * 128.0f};
        Button* b = ui::button(cells, "Level" + std::to_string(n), "", ui::kTopLeft, at, {150, 120},
                               grid, "selection", n, kGreen);
        b->interactable = false;
        // The pictures carry the colours, so the lock shows as drawn.
        auto* picture = b->gameObject()->getComponent<Image>();
        picture->color = Color::white();
        picture->sprite = tile;
        ui::label(b->gameObject(), "Number", std::to_string(n), ui::kTop, {0, -6}, {140, 56}, 44,
                  Color::white());
        ui::label(b->gameObject(), "Name", kTaskNames[i], ui::kBottom, {0, 6}, {146, 32}, 21,
                  Color(0.95f, 0.95f, 0.85f, 1));
        auto* lockPicture = b->gameObject()->addComponent<Levels>();
        lockPicture->levelNumber = n;
        lockPicture->lockedSprite = lock;
        grid->levelButtons.push_back(b->gameObject());
    }
    selection->setActive(false);
    grid->gridPanel = selection;
    menu->selectionsDialogue = selection;

    GameObject* help = ui::panel(canvas, "HelpDialogue", Color(0, 0, 0, 0.55f));
    GameObject* hb = rightColumn(help, "Box", 500);
    ui::title(hb, "Title", "HOW TO PLAY", ui::kTop, {0, -24}, {370, 60}, 40, kOrange);
    const char* lines[] = {"Each task is farm work against the clock.",
                           "Steer with the wheel, hold GAS; let go to slow down.",
                           "BRAKE pulls you back, then reverses.",
                           "Farm levels won and finish lights open more tasks."};
    for (int i = 0; i < 4; ++i) {
        Text* t =
            ui::label(hb, "Line" + std::to_string(i), lines[i], ui::kTop,
                      {0, -90.0f - 76.0f * static_cast<float>(i)}, {350, 70}, 22, Color::white());
        t->alignment = TextAlignment::UpperCenter;
    }
    ui::button(hb, "BackButton", "BACK", ui::kBottom, {0, 24}, {240, 66}, menu, "back", {}, kGrey);
    menu->helpdialogue = help;

    GameObject* quit = ui::panel(canvas, "QuitDialogue", Color(0, 0, 0, 0.6f));
    GameObject* qb = ui::rect(quit, "Box", ui::kTopRight, {-20, -90}, {390, 280});
    auto* quitCard = qb->addComponent<Image>();
    quitCard->color = kDialog;
    ui::roundOff(quitCard, ui::style::kCardRadius, true);
    ui::label(qb, "Question", "Do you want to quit", ui::kTop, {0, -40}, {360, 50}, 32,
              Color::white());
    ui::label(qb, "Question2", "the game?", ui::kTop, {0, -88}, {360, 50}, 32, Color::white());
    ui::button(qb, "YesButton", "YES", ui::kBottom, {-90, 30}, {160, 76}, menu, "onYes", {}, kRed);
    // The keys start on NO, as in the other exit dialogs.
    ui::button(qb, "NoButton", "NO", ui::kBottom, {90, 30}, {160, 76}, menu, "onNO", {}, kGreen)
        ->gameObject()
        ->addComponent<FocusStart>();
    menu->quitdialogue = quit;

    // MORE GAMES opens the maker's other games here as on the farm menu.
    buildMoreGamesPanel(canvas);

    GameObject* loading = ui::panel(canvas, "Loading", Color(0.06f, 0.1f, 0.06f, 1));
    ui::title(loading, "Title", "FARM TASKS", ui::kTop, {0, -100}, {800, 90}, 64, kOrange);
    Text* caption = ui::label(loading, "Caption", "LOADING...", ui::kTop, {0, -196}, {600, 56}, 34,
                              Color::white());
    Image* frame = ui::image(loading, "Bar", ui::kTop, {0, -270}, {560, 36}, Color(0, 0, 0, 0.6f));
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
    // Over the doors to the race and the showroom along the bottom: clear of the medium
    // rectangle (bottom left) and the top-right banner that the main panel shows, on a wide
    // screen too.
    Button* b = ui::button(panel, "TaskLevelsButton", "FARM TASKS", ui::kBottom, {78, 108},
                           {475, 60}, nullptr, "", {}, Color(0.45f, 0.3f, 0.1f, 1));
    auto* link = b->gameObject()->addComponent<MenuLink>();
    link->scene = "Main Menu";
    b->addBinding(link, "open");
}

}  // namespace fg::scenes
