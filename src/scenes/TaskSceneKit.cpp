#include "scenes/TaskSceneKit.h"

#include "audio/soundsbtn.h"
#include "flow/handactivee.h"
#include "level/gameScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/Ui.h"
#include "scenes/TaskImplements.h"
#include "scenes/VehicleRigs.h"
#include "scenes/Widgets.h"
#include "vehicle/RMCSmoothFollow.h"

namespace fg::scenes::tasks {

namespace {

constexpr Color kPanel{0.08f, 0.12f, 0.08f, 0.85f};
constexpr Color kDim{0, 0, 0, 0.55f};
constexpr Color kGold{1, 0.88f, 0.3f, 1};
constexpr Color kGreen{0.2f, 0.5f, 0.22f, 1};
constexpr Color kGrey{0.35f, 0.35f, 0.4f, 1};
constexpr Color kOrange{0.85f, 0.45f, 0.1f, 1};

// The panels stand in the right-hand column: the medium banner that the panels' ads show
// takes the lower left or lower middle, the other banners the top and bottom edges.
constexpr Vec2 kPanelButton{330, 72};

GameObject* hidden(GameObject* p) {
    p->setActive(false);
    return p;
}

GameObject* dialog(GameObject* canvas, const std::string& name, Color dim, float height) {
    GameObject* p = hidden(ui::panel(canvas, name, dim));
    GameObject* box = ui::rect(p, "Box", ui::kRight, {-20, 0}, {390, height});
    box->addComponent<Image>()->color = kPanel;
    return p;
}

}  // namespace

TaskHud buildHud(Scene& s, const std::string& title, const std::string& goal, bool counted) {
    TaskHud h;
    h.canvas = ui::canvas(s, "Canvas");
    auto* session = s.createObject("GameScript")->addComponent<gameScript>();
    h.session = session;

    h.controls = ui::panel(h.canvas, "Controls", Color::clear());
    h.driving = buildDrivingControls(s, h.controls);
    // The task levels' drive has no handbrake: letting go of the pedal holds the vehicle.
    h.driving.handbrake->setActive(false);

    // The clock and the progress sit in the top-left corner, below where the start's
    // banners show, leaving the middle of the screen to the work ahead.
    GameObject* clock = ui::rect(h.canvas, "TimerPanel", ui::kTopLeft, {24, -90}, {250, 54});
    clock->addComponent<Image>()->color = kPanel;
    h.timer = ui::label(clock, "Timer", gameScript::timerText(gameScript::kTimeLimit), ui::kCentre,
                        {0, 0}, {240, 50}, 32, Color::white());
    session->timer = h.timer;
    if (counted) {
        GameObject* bar = ui::rect(h.canvas, "ProgressPanel", ui::kTopLeft, {24, -150}, {250, 50});
        bar->addComponent<Image>()->color = kPanel;
        h.progress =
            ui::label(bar, "Progress", "0% Done !", ui::kCentre, {0, 0}, {240, 46}, 30, kGold);
    }
    // What to do, for the first seconds, under the top banners.
    GameObject* hint = ui::rect(h.canvas, "Goal", ui::kTop, {0, -90}, {640, 76});
    hint->addComponent<Image>()->color = Color(0, 0, 0, 0.45f);
    ui::label(hint, "Title", title, ui::kTop, {0, -4}, {630, 34}, 28, kGold);
    ui::label(hint, "Text", goal, ui::kBottom, {0, 4}, {630, 34}, 22, Color::white());
    hint->addComponent<handactivee>();

    // A pad's Start pauses and resumes, its Back opens and closes the settings, as in the
    // farm level.
    ui::button(h.canvas, "PauseButton", "II", ui::kTopRight, {-40, -90}, {84, 84}, session, "pause",
               {}, kGrey)
        ->gameObject()
        ->addComponent<KeyShortcut>()
        ->keys = {"pad:start"};
    ui::button(h.canvas, "SettingsButton", "SET", ui::kTopRight, {-140, -90}, {84, 84}, session,
               "setingtex", {}, kGrey)
        ->gameObject()
        ->addComponent<KeyShortcut>()
        ->keys = {"pad:back"};

    // Settings: the level's sound switch.
    GameObject* settings = dialog(h.canvas, "SettingsPanel", kDim, 340);
    GameObject* box = settings->findChild("Box");
    ui::label(box, "Title", "SETTINGS", ui::kTop, {0, -40}, {370, 70}, 46, kGold);
    GameObject* sound = ui::rect(box, "Sound", ui::kCentre, {0, 10}, {260, 80});
    auto* sb = sound->addComponent<soundsbtn>();
    Button* on = ui::button(sound, "SoundOn", "SOUND ON", ui::kCentre, {0, 0}, {260, 80}, sb,
                            "soundon", {}, kGreen);
    Button* off = ui::button(sound, "SoundOff", "SOUND OFF", ui::kCentre, {0, 0}, {260, 80}, sb,
                             "soudoff", {}, kGrey);
    sb->so = on->gameObject();
    sb->sof = off->gameObject();
    ui::button(box, "CloseButton", "CLOSE", ui::kBottom, {0, 40}, {260, 80}, session, "close", {},
               kGrey)
        ->gameObject()
        ->addComponent<KeyShortcut>()
        ->keys = {"pad:back"};
    session->settingsPanel = settings;

    GameObject* paused = dialog(h.canvas, "PausePanel", kDim, 440);
    box = paused->findChild("Box");
    ui::label(box, "Title", "PAUSED", ui::kTop, {0, -36}, {370, 70}, 50, kGold);
    ui::button(box, "ResumeButton", "RESUME", ui::kCentre, {0, 50}, kPanelButton, session,
               "resumebtn", {}, kGreen)
        ->gameObject()
        ->addComponent<KeyShortcut>()
        ->keys = {"pad:start"};
    ui::button(box, "RestartButton", "RESTART", ui::kCentre, {0, -45}, kPanelButton, session,
               "restartbtn", {}, kOrange);
    ui::button(box, "MenuButton", "MENU", ui::kCentre, {0, -140}, kPanelButton, session, "menubtn",
               {}, kGrey);
    session->pausePanel = paused;

    GameObject* doneCaption = hidden(ui::panel(h.canvas, "CompleteCaption", Color::clear()));
    ui::label(doneCaption, "Text", "TASK COMPLETE!", ui::kCentre, {0, 60}, {900, 120}, 80, kGold);
    session->completeCaption = doneCaption;
    GameObject* failCaption = hidden(ui::panel(h.canvas, "FailedCaption", Color::clear()));
    ui::label(failCaption, "Text", "TIME'S UP!", ui::kCentre, {0, 60}, {900, 120}, 80,
              Color(1, 0.35f, 0.25f, 1));
    session->failedCaption = failCaption;

    GameObject* done = dialog(h.canvas, "CompletePanel", Color(0.05f, 0.2f, 0.05f, 0.6f), 520);
    box = done->findChild("Box");
    ui::label(box, "Title", "WELL DONE!", ui::kTop, {0, -36}, {370, 70}, 50, kGold);
    ui::label(box, "Reward", "+100 cash   +1 life", ui::kTop, {0, -104}, {370, 50}, 30,
              Color::white());
    ui::button(box, "NextButton", "NEXT", ui::kCentre, {0, 20}, kPanelButton, session, "nextbtn",
               {}, kGreen);
    ui::button(box, "RestartButton", "RESTART", ui::kCentre, {0, -75}, kPanelButton, session,
               "restartbtn", {}, kOrange);
    ui::button(box, "MenuButton", "MENU", ui::kCentre, {0, -170}, kPanelButton, session, "menubtn",
               {}, kGrey);
    session->completePanel = done;

    GameObject* failed = dialog(h.canvas, "FailedPanel", Color(0.25f, 0.04f, 0.04f, 0.6f), 520);
    box = failed->findChild("Box");
    ui::label(box, "Title", "TASK FAILED", ui::kTop, {0, -36}, {370, 70}, 50,
              Color(1, 0.45f, 0.35f, 1));
    ui::label(box, "Reason", "The time ran out", ui::kTop, {0, -104}, {370, 50}, 30,
              Color::white());
    ui::button(box, "RestartButton", "RESTART", ui::kCentre, {0, 20}, kPanelButton, session,
               "restartbtn", {}, kOrange);
    ui::button(box, "SkipButton", "SKIP (VIDEO)", ui::kCentre, {0, -75}, kPanelButton, session,
               "rewardedVideo", {}, Color(0.6f, 0.4f, 0.1f, 1));
    ui::button(box, "MenuButton", "MENU", ui::kCentre, {0, -170}, kPanelButton, session, "menubtn",
               {}, kGrey);
    session->failedPanel = failed;
    return h;
}

TaskVehicle placeVehicle(Scene& s, const TaskHud& hud, DriveKind drive, Vec3 pos, float yaw) {
    TaskVehicle t;
    const bool harvester = drive == DriveKind::FlatHarvester;
    t.rig = s.createObject(harvester ? "HarvesterRig" : "TractorRig");
    t.rig->transform().setPosition(pos);
    t.rig->transform().setRotation(Quat::euler(0, yaw, 0));
    // The farm level's own rigs and tuning, on the wheel-collider drive.
    t.vehicle = buildVehicle(s, t.rig, harvester ? harvesterTuning() : tractorTuning(), hud.driving,
                             nullptr, nullptr, drive);
    // The player at the wheel: the grain chute holds and lets go of "Player".
    seatDriver(s, t.vehicle, "Player");
    // The work lies ahead of the vehicle: the camera rides higher than on the farm's roads
    // so the field shows over the vehicle.
    if (auto* follow = t.vehicle.cameraRig->getComponent<RMCSmoothFollow>()) {
        follow->distance = 13;
        follow->height = 9;
    }
    return t;
}

}  // namespace fg::scenes::tasks
