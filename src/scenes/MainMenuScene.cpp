/*
 * Builds the main menu: a 3D showroom with a tractor on a stand, and over it one canvas of panels,
 * the main one open and the other five of the panel list closed. Small builders each make one
 * panel and return its object, and buildMainMenu calls them and joins the results. Most buttons
 * carry a controller, the name of an operation and sometimes an argument, so clicks go to
 * GuiManagers, CameraClass or a smaller controller. The showroom has to come first, because some
 * panels need its camera's controller, and the shared references are copied last.
 */
#include "scenes/MainMenuScene.h"
#include "scenes/TractorPaint.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ads/modeselectionads.h"
#include "menu/ACHI.h"
#include "menu/CameraClass.h"
#include "menu/GuiManagers.h"
#include "menu/LevelPages.h"
#include "menu/MoreGames.h"
#include "menu/SideModes.h"
#include "menu/changetexture.h"
#include "menu/imageColor.h"
#include "menu/sliderr.h"
#include "menu/totalCash.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Texture.h"
#include "platform/ui/FocusStart.h"
#include "platform/ui/Ui.h"
#include "scenes/LivesPanel.h"
#include "scenes/MoreGamesPanel.h"
#include "scenes/TaskMenuScene.h"
#include "scenes/Widgets.h"

namespace fg::scenes {

namespace {

constexpr int kLevelCount = 200;
constexpr int kColumns = 8;
constexpr int kRows = 5;
constexpr int kPerPage = kColumns * kRows;
// Rounds up, so a part-filled last page would still count: (200 + 39) / 40 = 5 in whole numbers.
// With 200 levels the five pages are exactly full.
constexpr int kPages = (kLevelCount + kPerPage - 1) / kPerPage;
// Pages lie this far apart, so a page off to the side stays off even a wide screen.
constexpr float kPageWidth = 2400;
// The step from one level button to the next; kLevelButton is smaller, which leaves gaps of 20
// across and 16 down.
constexpr Vec2 kCell{130, 96};
constexpr Vec2 kLevelButton{110, 80};

constexpr Color kBackdrop{0.05f, 0.1f, 0.05f, 0.55f};
constexpr Color kDialog{0.12f, 0.16f, 0.12f, 0.95f};
constexpr Color kGreen{0.2f, 0.45f, 0.2f, 1};
constexpr Color kOrange{0.9f, 0.45f, 0.1f, 1};
constexpr Color kGrey{0.35f, 0.35f, 0.4f, 1};
constexpr Color kRed{0.7f, 0.15f, 0.12f, 1};
constexpr Color kGold{1, 0.85f, 0.25f, 1};

GameObject* solid(Scene& s, const std::string& name, GameObject* parent, std::shared_ptr<Mesh> mesh,
                  std::shared_ptr<Material> mat, Vec3 pos, Vec3 euler = {}) {
    GameObject* o = s.createObject(name, parent);
    o->transform().setLocalPosition(pos);
    o->transform().setLocalEulerAngles(euler);
    o->addComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    return o;
}

std::shared_ptr<Material> paint(Color c, std::shared_ptr<Texture2D> tex = nullptr) {
    return std::make_shared<Material>(c, std::move(tex));
}

/// The showroom: a floor, a turntable stand and one tractor whose body material takes the
/// texture of the tractor on show. Returns the point the camera circles.
GameObject* buildShowroom(Scene& s) {
    GameObject* sun = s.createObject("Sun");
    sun->addComponent<Light>()->intensity = 1.1f;
    sun->transform().setEulerAngles({50, -35, 0});
    sun->setTag("dir");

    GameObject* room = s.createObject("Showroom");
    auto floorTex =
        Texture2D::checker(64, 64, Color(0.55f, 0.56f, 0.58f, 1), Color(0.48f, 0.49f, 0.51f, 1), 8);
    auto floorMat = paint(Color::white(), floorTex);
    floorMat->mainTextureScale = {6, 6};
    solid(s, "Floor", room, Mesh::plane(40, 40), floorMat, {0, 0, 0});
    // The cylinder is centred on its position: 0.3 high at 0.15, it stands on the floor and its
    // top is at 0.3, the height where the tractor's own origin is put.
    solid(s, "Stand", room, Mesh::cylinder(3.2f, 0.3f, 48), paint(Color(0.2f, 0.22f, 0.25f, 1)),
          {0, 0.15f, 0});
    solid(s, "StandRim", room, Mesh::cylinder(3.35f, 0.12f, 48), paint(kGold), {0, 0.06f, 0});
    GameObject* centre = s.createObject("StandCentre", room);
    centre->transform().setLocalPosition({0, 1.1f, 0});

    GameObject* tractor = s.createObject("Tractor", room);
    tractor->transform().setLocalPosition({0, 0.3f, 0});
    tractor->transform().setLocalEulerAngles({0, 35, 0});
    // Body, hood and roof share this one material, so a new texture on it repaints all three. It
    // starts with the texture of tractor 0.
    auto bodyMat = paint(Color::white(), bodyTexture(0));
    bodyMat->name = "tractor body";
    auto dark = paint(Color(0.12f, 0.12f, 0.12f, 1));
    auto rim = paint(kGold);
    auto glass = paint(Color(0.6f, 0.8f, 0.95f, 0.45f));
    glass->transparent = true;
    auto chrome = paint(Color(0.75f, 0.75f, 0.78f, 1));

    GameObject* body =
        solid(s, "Body", tractor, Mesh::box({1.2f, 0.75f, 2.6f}), bodyMat, {0, 1.0f, 0.2f});
    auto* skin = body->addComponent<changetexture>();
    // textures[k] belongs to tractor k, so the order matters. Entry 0 reuses the texture already
    // on the material instead of asking bodyTexture for it again.
    for (int k = 0; k < CameraClass::kTractors; ++k) {
        skin->textures.push_back(k == 0 ? bodyMat->mainTexture : bodyTexture(k));
    }
    solid(s, "Hood", tractor, Mesh::box({1.0f, 0.35f, 1.4f}), bodyMat, {0, 1.5f, 0.75f});
    solid(s, "Grille", tractor, Mesh::box({0.9f, 0.6f, 0.05f}), chrome, {0, 1.05f, 1.52f});
    solid(s, "Cabin", tractor, Mesh::box({1.3f, 1.1f, 1.1f}), glass, {0, 1.95f, -0.55f});
    solid(s, "Roof", tractor, Mesh::box({1.5f, 0.1f, 1.3f}), bodyMat, {0, 2.55f, -0.55f});
    solid(s, "Exhaust", tractor, Mesh::cylinder(0.06f, 1.0f), chrome, {0.35f, 2.0f, 1.0f});
    struct Wheel {
        const char* name;
        float x, z, radius, width;
    };
    for (Wheel w : {Wheel{"RearWheelL", -0.95f, -0.7f, 0.8f, 0.45f},
                    Wheel{"RearWheelR", 0.95f, -0.7f, 0.8f, 0.45f},
                    Wheel{"FrontWheelL", -0.8f, 1.15f, 0.45f, 0.3f},
                    Wheel{"FrontWheelR", 0.8f, 1.15f, 0.45f, 0.3f}}) {
        // A cylinder stands upright, so 90 degrees about z lays its axis across the tractor.
        // Placing the centre at the height of the radius makes wheels of both sizes touch the same
        // level: 0.8 up for the rear, 0.45 for the front.
        GameObject* tyre = solid(s, w.name, tractor, Mesh::cylinder(w.radius, w.width, 24), dark,
                                 {w.x, w.radius, w.z}, {0, 0, 90});
        // As a child of the tyre the hub shares its turn. It is 0.04 wider, so it stands out by
        // 0.02 on each side instead of being hidden inside: 0.49 against 0.45 at the rear.
        solid(s, "Hub", tyre, Mesh::cylinder(w.radius * 0.5f, w.width + 0.04f, 16), rim, {});
    }
    return centre;
}

/// The camera that circles the stand, carrying the garage's controller.
CameraClass* buildShowroomCamera(Scene& s, GameObject* centre) {
    GameObject* cam = s.createObject("ShowroomCamera");
    cam->setTag("MainCamera");
    auto* c = cam->addComponent<Camera>();
    c->fieldOfView = 50;
    c->backgroundColor = Color(0.62f, 0.76f, 0.9f, 1);
    // The position comes first, because lookAt turns the camera from where it is at that moment.
    cam->transform().setPosition({0, 2.6f, -8});
    cam->transform().lookAt(centre->transform().position());
    auto* garage = cam->addComponent<CameraClass>();
    garage->target = {centre};
    return garage;
}

// Puts totalCash on the label's own object and gives it the Text, so each display carries its own
// controller. The main panel and the garage each get one; the Text is returned so that the caller
// can set its alignment.
Text* cashLabel(GameObject* parent, Vec2 anchor, Vec2 pos) {
    Text* t = ui::label(parent, "CashLabel", "CASH :0", anchor, pos, {360, 56}, 34, kGold);
    t->gameObject()->addComponent<totalCash>()->cashtotal = t;
    return t;
}

// The operations are named by strings, so a misspelt name is not caught when compiling.
GameObject* buildMainPanel(GameObject* canvas, GuiManagers* gui) {
    // The menu keeps clear of the ads this panel shows: the medium rectangle in the
    // bottom-left corner and the top-right banner. The title and the player's cash and
    // score sit top-left, the buttons in a column on the right below the banner, and the
    // tractor turns on its stand between them.
    GameObject* p = ui::panel(canvas, "MainPanel", Color::clear());
    ui::label(p, "Title", "FARM TRACTOR", ui::kTopLeft, {40, -30}, {520, 80}, 56, kOrange);
    cashLabel(p, ui::kTopLeft, {40, -125})->alignment = TextAlignment::MiddleLeft;
    GameObject* score = ui::rect(p, "Score", ui::kTopLeft, {40, -185}, {360, 56});
    ui::label(score, "Caption", "SCORE", ui::kLeft, {0, 0}, {160, 56}, 30, Color::white())
        ->alignment = TextAlignment::MiddleLeft;
    Text* value = ui::label(score, "ScoreLabel", "0", ui::kRight, {0, 0}, {200, 56}, 34, kGold);
    value->alignment = TextAlignment::MiddleRight;
    value->gameObject()->addComponent<ACHI>()->achii = value;

    // The column ends well above the sound button, also on a wide screen, where the canvas
    // is shorter.
    ui::image(p, "Column", ui::kTopRight, {-30, -90}, {380, 400}, kBackdrop);
    // The buttons are stacked with gaps of 12: PLAY starts at -100 and is 90 high, so MODES starts
    // at -202, RATE US at -284, MORE GAMES at -356 and EXIT at -428. EXIT ends at -488, just
    // inside the column, which ends at -490. Changing one height means moving all the buttons
    // below it.
    ui::button(p, "PlayButton", "PLAY", ui::kTopRight, {-60, -100}, {320, 90}, gui, "GuiButtons",
               std::string("Play"), kGreen);
    ui::button(p, "ModeButton", "MODES", ui::kTopRight, {-60, -202}, {320, 70}, gui, "GuiButtons",
               std::string("Mode"));
    ui::button(p, "RateButton", "RATE US", ui::kTopRight, {-60, -284}, {320, 60}, gui, "Openlinks",
               std::string("Rate"), kGrey);
    // MoreButton (the other games) comes at -356 once its panel is built.
    ui::button(p, "ExitButton", "EXIT", ui::kTopRight, {-60, -428}, {320, 60}, gui, "GuiButtons",
               std::string("Exit"), kRed);
    // Both sound buttons have the same place and size, so one of them has to be inactive at a
    // time. SOUND ON shows first, and gui holds both objects.
    Button* on = ui::button(p, "Sound_On", "SOUND ON", ui::kBottomRight, {-60, 40}, {240, 70}, gui,
                            "SoundOn", {}, kGreen);
    Button* off = ui::button(p, "Sound_Off", "SOUND OFF", ui::kBottomRight, {-60, 40}, {240, 70},
                             gui, "SoundOff", {}, kGrey);
    off->gameObject()->setActive(false);
    gui->Sound_On = on->gameObject();
    gui->Sound_Off = off->gameObject();
    addTaskLevelsButton(p);
    return p;
}

// Lays out the levels of all pages at once, as two matching strips of buttons and locks. It also
// fills gui->levelsPanel and gui->levelLockedPanel, which buildMainMenu reads later.
GameObject* buildLevelPanel(GameObject* canvas, GuiManagers* gui) {
    // Around the top-right and the bottom-left banners: the title beside the back button,
    // the page arrows at the sides of the grid and the page number at the bottom centre.
    GameObject* p = ui::panel(canvas, "LevelPanel", Color(0.08f, 0.14f, 0.08f, 0.92f));
    ui::label(p, "Title", "SELECT LEVEL", ui::kTopLeft, {230, -25}, {540, 70}, 48, kOrange);
    ui::button(p, "BackButton", "BACK", ui::kTopLeft, {30, -25}, {180, 70}, gui, "GuiButtons",
               std::string("BackFromLevels"), kGrey);

    // The gap after the last column and row is taken off: 8 * 130 - 20 = 1020 wide and 5 * 96 - 16
    // = 464 high.
    GameObject* grid =
        ui::rect(p, "Grid", ui::kCentre, {0, -10}, {kColumns * kCell.x - 20, kRows * kCell.y - 16});
    GameObject* levels = ui::panel(grid, "Levels", Color::clear());
    // Made after the levels, so the locks lie over the buttons.
    GameObject* locks = ui::panel(grid, "Locks", Color::clear());
    for (int i = 0; i < kLevelCount; ++i) {
        // Index 49, level 50, gives page 1, row 9 / 8 = 1 and column 49 % 8 = 1, so it lies at x =
        // 2400 + 130 = 2530 and y = -96. The column can be taken from the whole index because a
        // page holds full rows: 40 is a multiple of 8.
        const int page = i / kPerPage;
        const int row = (i % kPerPage) / kColumns;
        const int col = i % kColumns;
        const Vec2 at{static_cast<float>(page) * kPageWidth + static_cast<float>(col) * kCell.x,
                      -static_cast<float>(row) * kCell.y};
        // The index counts from 0, while the name, the caption and the argument to lvlSelection
        // count from 1.
        const int n = i + 1;
        Button* b = ui::button(levels, "Level" + std::to_string(n), std::to_string(n), ui::kTopLeft,
                               at, kLevelButton, gui, "lvlSelection", n, kGreen);
        // Every level starts shut: the button is disabled and a lock of the same place and size
        // covers it.
        b->interactable = false;
        Image* lock = ui::image(locks, "Lock" + std::to_string(n), ui::kTopLeft, at, kLevelButton,
                                Color(0.1f, 0.12f, 0.1f, 0.96f));
        ui::label(lock->gameObject(), "Text", "LOCKED", ui::kCentre, {0, 0}, kLevelButton, 20,
                  Color(0.85f, 0.85f, 0.85f, 1));
    }
    gui->levelsPanel = levels;
    gui->levelLockedPanel = locks;
    // The keyboard's focus starts on the last open level (the grid opens on its page).
    levels->addComponent<FocusStart>()->pick = FocusStart::Pick::LastBelow;

    auto* pages = p->addComponent<LevelPages>();
    // Both strips go to the pager, as they have to move by the same amount to keep each lock over
    // its button.
    pages->strips = {levels, locks};
    pages->pageWidth = kPageWidth;
    pages->pageCount = kPages;
    pages->levelsPerPage = kPerPage;
    pages->locks = locks;
    pages->pageLabel =
        ui::label(p, "PageLabel", "1 / 5", ui::kBottom, {0, 30}, {200, 60}, 32, Color::white());
    ui::button(p, "PreviousPageButton", "<", ui::kLeft, {20, -10}, {90, 140}, pages, "previousPage",
               {}, kGrey);
    ui::button(p, "NextPageButton", ">", ui::kRight, {-20, -10}, {90, 140}, pages, "nextPage", {},
               kGrey);
    p->setActive(false);
    return p;
}

GameObject* buildExitDialog(GameObject* canvas, GuiManagers* gui) {
    // To the right of the medium rectangle that the main panel shows in the bottom-left.
    GameObject* p = ui::panel(canvas, "ExitDialog", Color(0, 0, 0, 0.6f));
    GameObject* box = ui::rect(p, "Dialog", ui::kRight, {-60, -10}, {700, 380});
    box->addComponent<Image>()->color = kDialog;
    ui::label(box, "Question", "Do you want to quit the game?", ui::kTop, {0, -70}, {660, 80}, 38,
              Color::white());
    ui::button(box, "YesButton", "YES", ui::kBottom, {-150, 60}, {240, 90}, gui, "GuiButtons",
               std::string("Yes"), kRed);
    // A stray Enter keeps the game running.
    ui::button(box, "NoButton", "NO", ui::kBottom, {150, 60}, {240, 90}, gui, "GuiButtons",
               std::string("No"), kGreen)
        ->gameObject()
        ->addComponent<FocusStart>();
    p->setActive(false);
    return p;
}

// Opaque, unlike the other panels built here, so the showroom is hidden during loading. Two
// indicators sit on it, a bar for imageColor and a slider for sliderr.
GameObject* buildLoadingPanel(GameObject* canvas) {
    // A column right of the middle, clear of the medium rectangle bottom-left.
    GameObject* p = ui::panel(canvas, "LoadingPanel", Color(0.06f, 0.1f, 0.06f, 1));
    constexpr float x = 220;
    ui::label(p, "Title", "FARM TRACTOR", ui::kCentre, {x, 140}, {720, 100}, 72, kOrange);
    Text* caption =
        ui::label(p, "Caption", "LOADING...", ui::kCentre, {x, 20}, {600, 60}, 36, Color::white());
    Image* frame = ui::image(p, "Bar", ui::kCentre, {x, -60}, {640, 36}, Color(0, 0, 0, 0.6f));
    Image* fill = ui::image(frame->gameObject(), "Fill", ui::kCentre, {0, 0}, {628, 26}, kGold);
    fill->fillMethod = FillMethod::Horizontal;
    auto* progress = p->addComponent<imageColor>();
    // The field names differ little but the types do: ima is the Image that fills up, while image
    // and images are the objects of the caption and the frame.
    progress->ima = fill;
    progress->image = caption->gameObject();
    progress->images = frame->gameObject();
    // A second indicator that counts the frames of the wait up to a hundred.
    GameObject* counter = ui::rect(p, "FrameCounter", ui::kCentre, {x, -120}, {640, 20});
    counter->addComponent<Image>()->color = Color(0, 0, 0, 0.4f);
    auto* slider = counter->addComponent<Slider>();
    slider->maxValue = 100;
    slider->wholeNumbers = true;
    slider->interactable = false;
    counter->addComponent<sliderr>()->slider = slider;
    p->setActive(false);
    return p;
}

// Fills the garage controller's button lists as well as building the panel, so the controller has
// to exist already. The panel is clear, so the tractor on its stand stays in view.
GameObject* buildGaragePanel(GameObject* canvas, GuiManagers* gui, CameraClass* garage) {
    GameObject* p = ui::panel(canvas, "GaragePanel", Color::clear());
    // The garage shows the top-right and the bottom-left banners: the cash and its button
    // sit below the first, the buy or select button above the second.
    ui::label(p, "Title", "GARAGE", ui::kTop, {0, -30}, {300, 70}, 52, kOrange);
    ui::button(p, "BackButton", "BACK", ui::kTopLeft, {30, -25}, {180, 70}, gui, "GuiButtons",
               std::string("Back"), kGrey);
    cashLabel(p, ui::kTopRight, {-40, -95})->alignment = TextAlignment::MiddleRight;
    ui::button(p, "FreeCashButton", "FREE CASH", ui::kTopRight, {-40, -165}, {260, 70}, garage,
               "watchfreeCash", {}, kOrange);
    ui::button(p, "PreviousButton", "<", ui::kLeft, {40, 0}, {120, 120}, garage, "previousv", {},
               kGrey);
    ui::button(p, "NextButton", ">", ui::kRight, {-40, 0}, {120, 120}, garage, "nextv", {}, kGrey);

    // The focus starts on whichever of buy and select the tractor on show has.
    GameObject* buys = ui::rect(p, "BuyButtons", ui::kBottom, {0, 95}, {360, 100});
    buys->addComponent<FocusStart>()->pick = FocusStart::Pick::FirstBelow;
    garage->buyBTN.clear();
    // Starts at 1: tractor 0 has no buy button, its price by this rule being 0. So buyBTN is one
    // behind the tractors: tractor 3 costs 3 * kPricePerIndex, calls Buy3 and is buyBTN[2].
    for (int k = 1; k < CameraClass::kTractors; ++k) {
        Button* b =
            ui::button(buys, "BuyButton" + std::to_string(k),
                       "BUY " + std::to_string(k * CameraClass::kPricePerIndex), ui::kCentre,
                       {0, 0}, {360, 100}, garage, "Buy" + std::to_string(k), {}, kOrange);
        // All the buy buttons lie on the same spot and start hidden; showing more than one would
        // stack them.
        b->gameObject()->setActive(false);
        garage->buyBTN.push_back(b->gameObject());
    }
    GameObject* selects = ui::rect(p, "SelectButtons", ui::kBottom, {0, 95}, {360, 100});
    selects->addComponent<FocusStart>()->pick = FocusStart::Pick::FirstBelow;
    garage->selectBTN.clear();
    // Every tractor has a select button, so here the list position equals the tractor number,
    // unlike in buyBTN. The first operation is plain select, the later ones are select1, select2
    // and so on.
    for (int k = 0; k < CameraClass::kTractors; ++k) {
        Button* b = ui::button(
            selects, "SelectButton" + std::to_string(k), "SELECT", ui::kCentre, {0, 0}, {360, 100},
            garage, k == 0 ? std::string("select") : "select" + std::to_string(k), {}, kGreen);
        b->gameObject()->setActive(false);
        garage->selectBTN.push_back(b->gameObject());
    }

    GameObject* buyPanel = ui::panel(p, "BuyPanel", Color(0, 0, 0, 0.6f));
    GameObject* box = ui::rect(buyPanel, "Dialog", ui::kCentre, {0, 0}, {720, 380});
    box->addComponent<Image>()->color = kDialog;
    ui::label(box, "Message", "NOT ENOUGH CASH", ui::kTop, {0, -60}, {660, 70}, 44, kGold);
    ui::label(box, "Hint", "Win levels or watch a video for 100 cash.", ui::kCentre, {0, 20},
              {660, 50}, 28, Color::white());
    ui::button(box, "FreeCashButton", "WATCH VIDEO", ui::kBottom, {-150, 50}, {260, 90}, garage,
               "watchfreeCash", {}, kOrange);
    ui::button(box, "CloseButton", "CLOSE", ui::kBottom, {150, 50}, {260, 90}, garage,
               "closeBuyPanel", {}, kGrey);
    buyPanel->setActive(false);
    garage->BuyPanel = buyPanel;
    p->setActive(false);
    return p;
}

// The clicks here go to the garage controller, not to GuiManagers, BACK included.
GameObject* buildModePanel(GameObject* canvas, CameraClass* garage) {
    GameObject* p = ui::panel(canvas, "ModePanel", Color(0.08f, 0.14f, 0.08f, 0.9f));
    p->addComponent<modeselectionads>();
    // The four cards in a row between the top-right banner and the medium rectangle.
    ui::label(p, "Title", "SELECT MODE", ui::kTopLeft, {230, -25}, {540, 70}, 52, kOrange);
    ui::button(p, "BackButton", "BACK", ui::kTopLeft, {30, -25}, {180, 70}, garage, "backfromMode",
               {}, kGrey);
    struct Mode {
        const char* name;
        const char* caption;
        const char* op;
        Color colour;
    };
    const Mode modes[] = {
        {"MountainButton", "MOUNTAIN", "modemountain", Color(0.3f, 0.5f, 0.25f, 1)},
        {"CityButton", "CITY", "modecity", Color(0.4f, 0.42f, 0.5f, 1)},
        {"DesertButton", "DESERT", "modedesert", Color(0.8f, 0.62f, 0.3f, 1)},
        {"SnowButton", "SNOW", "modesnow", Color(0.55f, 0.7f, 0.85f, 1)},
    };
    for (int i = 0; i < 4; ++i) {
        // Centres the row: the cards lie at -412.5, -137.5, 137.5 and 412.5. The step of 275
        // against a width of 250 leaves gaps of 25. The 1.5 is half of the last index, so a fifth
        // card would need 2.
        const float x = (static_cast<float>(i) - 1.5f) * 275;
        Button* card = ui::button(p, modes[i].name, "", ui::kTop, {x, -95}, {250, 200}, garage,
                                  modes[i].op, {}, modes[i].colour);
        if (i == 0) {
            card->gameObject()->addComponent<FocusStart>();  // the cards, not the back button
        }
        ui::label(card->gameObject(), "Caption", modes[i].caption, ui::kCentre, {0, 0}, {240, 60},
                  40, Color::white());
    }
    p->setActive(false);
    return p;
}

// The GET LIVES button is handed back through getLives, because the panel it opens does not exist
// yet; buildMainMenu connects it afterwards.
GameObject* buildNoLivesNotice(GameObject* canvas, GameObject*& getLives) {
    GameObject* p = ui::panel(canvas, "NoLivesNotice", Color(0, 0, 0, 0.6f));
    GameObject* box = ui::rect(p, "Dialog", ui::kCentre, {0, 0}, {720, 340});
    box->addComponent<Image>()->color = kDialog;
    ui::label(box, "Message", "NO LIVES LEFT", ui::kTop, {0, -60}, {660, 70}, 44, kGold);
    ui::label(box, "Hint", "A life comes back every ten minutes.", ui::kCentre, {0, 10}, {660, 50},
              28, Color::white());
    Button* ok = ui::button(box, "OkButton", "OK", ui::kBottom, {150, 50}, {240, 90}, nullptr, "",
                            {}, kGrey);
    // The listener keeps a Ref and looks the object up on each click, so it does nothing when the
    // notice is gone. A captured raw pointer could be left dangling.
    Ref<GameObject> notice = p;
    ok->addListener([notice] {
        if (GameObject* o = notice.get()) {
            o->setActive(false);
        }
    });
    // Opens the lives panel in place of the notice, once that is built.
    getLives = ui::button(box, "GetLivesButton", "GET LIVES", ui::kBottom, {-150, 50}, {260, 90},
                          nullptr, "", {}, kOrange)
                   ->gameObject();
    p->setActive(false);
    return p;
}

/// The doors to the bicycle race and the bus showroom, side by side at the bottom between
/// the medium rectangle and the sound button.
void buildSideModeButtons(Scene& s, GameObject* mainPanel, GameObject* loading) {
    // The controller gets an object of its own outside the canvas. It takes the loading panel,
    // which therefore has to be built before this call.
    auto* side = s.createObject("SideModes")->addComponent<SideModes>();
    side->loading = loading;
    ui::button(mainPanel, "RaceButton", "BICYCLE RACE", ui::kBottom, {-45, 34}, {230, 62}, side,
               "OpenRace", {}, Color(0.15f, 0.4f, 0.75f, 1));
    ui::button(mainPanel, "ShowroomButton", "BUS SHOWROOM", ui::kBottom, {200, 34}, {230, 62}, side,
               "OpenShowroom", {}, Color(0.6f, 0.35f, 0.1f, 1));
}

}  // namespace

void buildMainMenu(Scene& scene) {
    // The showroom comes first: its centre is needed by the camera, and the camera's controller by
    // the garage and mode panels.
    GameObject* centre = buildShowroom(scene);
    CameraClass* garage = buildShowroomCamera(scene, centre);

    auto* gui = scene.createObject("GuiManagers")->addComponent<GuiManagers>();
    GameObject* canvas = ui::canvas(scene, "Canvas");
    // The position in this list is the panel's number, so the order must stay. A braced list is
    // evaluated from left to right, so the panels are also created in this order, and later ones
    // lie over earlier ones.
    gui->Guipanels = {buildMainPanel(canvas, gui),           buildLevelPanel(canvas, gui),
                      buildExitDialog(canvas, gui),          buildLoadingPanel(canvas),
                      buildGaragePanel(canvas, gui, garage), buildModePanel(canvas, garage)};
    GameObject* getLives = nullptr;
    gui->checklife = buildNoLivesNotice(canvas, getLives);
    GameObject* mainPanel = gui->Guipanels[0].get();
    buildSideModeButtons(scene, mainPanel, gui->Guipanels[3].get());

    // Above every panel: the lives panel, opened from the main panel's counter and from the
    // no-lives notice, and the other games, opened from the main panel.
    LivesPanel lives = buildLivesPanel(canvas);
    buildLivesCounter(mainPanel, ui::kTopLeft, {570, -25}, lives.window);
    switchOnClick(getLives, lives.window, gui->checklife.get());
    MoreGames* more = buildMoreGamesPanel(canvas);
    ui::button(mainPanel, "MoreButton", "MORE GAMES", ui::kTopRight, {-60, -356}, {320, 60}, more,
               "Open", {}, kGrey);
    // Copied last, because the builders above fill these fields of gui. Both controllers then
    // refer to the same panels.
    garage->CameraclassGO = gui->Guipanels;
    garage->levelsPanel = gui->levelsPanel;
    garage->levelLockedPanel = gui->levelLockedPanel;
}

}  // namespace fg::scenes
