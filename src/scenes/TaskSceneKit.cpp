#include "scenes/TaskSceneKit.h"

#include "audio/soundsbtn.h"
#include "flow/handactivee.h"
#include "level/gameScript.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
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

// The panels' buttons stand right of the middle: the medium banner that the panels' ads
// show takes the bottom-left corner, the other banners the top and bottom edges.
constexpr float kPanelX = 110;
constexpr Vec2 kPanelButton{340, 80};

GameObject* hidden(GameObject* p) {
    p->setActive(false);
    return p;
}

GameObject* dialog(GameObject* canvas, const std::string& name, Color dim, Vec2 size) {
    GameObject* p = hidden(ui::panel(canvas, name, dim));
    GameObject* box = ui::rect(p, "Box", ui::kCentre, {kPanelX, 20}, size);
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

    // The clock and the progress keep to the top middle, which no banner of a task level
    // covers.
    GameObject* clock = ui::rect(h.canvas, "TimerPanel", ui::kTop, {0, -90}, {280, 54});
    clock->addComponent<Image>()->color = kPanel;
    h.timer = ui::label(clock, "Timer", gameScript::timerText(gameScript::kTimeLimit), ui::kCentre,
                        {0, 0}, {270, 50}, 32, Color::white());
    session->timer = h.timer;
    if (counted) {
        GameObject* bar = ui::rect(h.canvas, "ProgressPanel", ui::kTop, {0, -146}, {280, 46});
        bar->addComponent<Image>()->color = kPanel;
        h.progress =
            ui::label(bar, "Progress", "0% Done !", ui::kCentre, {0, 0}, {270, 42}, 28, kGold);
    }
    // What to do, for the first seconds, under the clock.
    GameObject* hint =
        ui::rect(h.canvas, "Goal", ui::kTop, {0, counted ? -200.0f : -152.0f}, {900, 44});
    hint->addComponent<Image>()->color = Color(0, 0, 0, 0.45f);
    ui::label(hint, "Title", title + ": " + goal, ui::kCentre, {0, 0}, {890, 40}, 24,
              Color::white());
    hint->addComponent<handactivee>();

    ui::button(h.canvas, "PauseButton", "II", ui::kTopRight, {-40, -90}, {84, 84}, session, "pause",
               {}, kGrey);
    ui::button(h.canvas, "SettingsButton", "SET", ui::kTopRight, {-140, -90}, {84, 84}, session,
               "setingtex", {}, kGrey);

    // Settings: the level's sound switch.
    GameObject* settings = dialog(h.canvas, "SettingsPanel", kDim, {520, 340});
    GameObject* box = settings->findChild("Box");
    ui::label(box, "Title", "SETTINGS", ui::kTop, {0, -40}, {480, 70}, 48, kGold);
    GameObject* sound = ui::rect(box, "Sound", ui::kCentre, {0, 10}, {260, 80});
    auto* sb = sound->addComponent<soundsbtn>();
    Button* on = ui::button(sound, "SoundOn", "SOUND ON", ui::kCentre, {0, 0}, {260, 80}, sb,
                            "soundon", {}, kGreen);
    Button* off = ui::button(sound, "SoundOff", "SOUND OFF", ui::kCentre, {0, 0}, {260, 80}, sb,
                             "soudoff", {}, kGrey);
    sb->so = on->gameObject();
    sb->sof = off->gameObject();
    ui::button(box, "CloseButton", "CLOSE", ui::kBottom, {0, 40}, {260, 80}, session, "close", {},
               kGrey);
    session->settingPanel = settings;

    GameObject* paused = dialog(h.canvas, "PausePanel", kDim, {440, 470});
    box = paused->findChild("Box");
    ui::label(box, "Title", "PAUSED", ui::kTop, {0, -40}, {400, 70}, 52, kGold);
    ui::button(box, "ResumeButton", "RESUME", ui::kCentre, {0, 50}, kPanelButton, session,
               "resumebtn", {}, kGreen);
    ui::button(box, "RestartButton", "RESTART", ui::kCentre, {0, -45}, kPanelButton, session,
               "restartbtn", {}, kOrange);
    ui::button(box, "MenuButton", "MENU", ui::kCentre, {0, -140}, kPanelButton, session, "menubtn",
               {}, kGrey);
    session->PausePanel = paused;

    GameObject* doneCaption = hidden(ui::panel(h.canvas, "CompleteCaption", Color::clear()));
    ui::label(doneCaption, "Text", "TASK COMPLETE!", ui::kCentre, {kPanelX, 60}, {900, 120}, 80,
              kGold);
    session->completePaneltext = doneCaption;
    GameObject* failCaption = hidden(ui::panel(h.canvas, "FailedCaption", Color::clear()));
    ui::label(failCaption, "Text", "TIME'S UP!", ui::kCentre, {kPanelX, 60}, {900, 120}, 80,
              Color(1, 0.35f, 0.25f, 1));
    session->failedPaneltext = failCaption;

    GameObject* done =
        dialog(h.canvas, "CompletePanel", Color(0.05f, 0.2f, 0.05f, 0.6f), {480, 520});
    box = done->findChild("Box");
    ui::label(box, "Title", "WELL DONE!", ui::kTop, {0, -36}, {440, 70}, 54, kGold);
    ui::label(box, "Reward", "+100 cash   +1 life", ui::kTop, {0, -104}, {440, 50}, 30,
              Color::white());
    ui::button(box, "NextButton", "NEXT", ui::kCentre, {0, 20}, kPanelButton, session, "nextbtn",
               {}, kGreen);
    ui::button(box, "RestartButton", "RESTART", ui::kCentre, {0, -75}, kPanelButton, session,
               "restartbtn", {}, kOrange);
    ui::button(box, "MenuButton", "MENU", ui::kCentre, {0, -170}, kPanelButton, session, "menubtn",
               {}, kGrey);
    session->completePanel = done;

    GameObject* failed =
        dialog(h.canvas, "FailedPanel", Color(0.25f, 0.04f, 0.04f, 0.6f), {480, 520});
    box = failed->findChild("Box");
    ui::label(box, "Title", "TASK FAILED", ui::kTop, {0, -36}, {440, 70}, 54,
              Color(1, 0.45f, 0.35f, 1));
    ui::label(box, "Reason", "The time ran out", ui::kTop, {0, -104}, {440, 50}, 30,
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
    addEngineClip(s);
    TaskVehicle t;
    const bool harvester = drive == DriveKind::FlatHarvester;
    t.rig = s.createObject(harvester ? "HarvesterRig" : "TractorRig");
    t.rig->transform().setPosition(pos);
    t.rig->transform().setRotation(Quat::euler(0, yaw, 0));
    t.vehicle = harvester ? buildHarvester(s, t.rig, hud.driving, drive)
                          : buildTractor(s, t.rig, hud.driving, drive);
    // The work lies ahead of the vehicle: the camera rides higher than on the farm's roads
    // so the field shows over the vehicle.
    if (auto* follow = t.vehicle.cameraRig->getComponent<RMCSmoothFollow>()) {
        follow->distance = 12;
        follow->height = 8;
    }
    return t;
}

}  // namespace fg::scenes::tasks
