/*
 * Builds the whole race scene and wires it to one GamePlay session. Four complete sets of bicycle,
 * camera, controls, HUD and banners are built, one per colour, copied into the session's numbered
 * fields and then switched off. The opponents, the landmines and the panel buttons get the session
 * as the object they report to or call. Order matters in several places: the simple pause is
 * created before the session, the session before whatever refers to it, and the second opponent
 * before the flag that holds its animation.
 */
#include "scenes/RaceScene.h"

#include <algorithm>
#include <array>
#include <string>

#include "level/Level2Enable.h"
#include "level/landmineactivittt.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Animation.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Particles.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsCharacter.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/Ui.h"
#include "race/BicycleRider.h"
#include "race/GamePlay.h"
#include "race/Opponent2.h"
#include "race/OpponentsScript.h"
#include "race/Player.h"
#include "race/animatiospeedd.h"
#include "race/clicksPlay.h"
#include "race/landmines.h"
#include "scenes/Bicycles.h"
#include "scenes/Props.h"
#include "scenes/RaceCourse.h"
#include "scenes/RaceTrack.h"
#include "scenes/RoadsideActors.h"
#include "scenes/Widgets.h"
#include "vehicle/PedalButton.h"
#include "vehicle/RMCSmoothFollow.h"

namespace fg::scenes {

namespace {

using props::Solid;

constexpr Color kDialog{0.1f, 0.14f, 0.12f, 0.96f};
constexpr Color kGreen{0.2f, 0.5f, 0.22f, 1};
constexpr Color kGrey{0.35f, 0.35f, 0.4f, 1};
constexpr Color kOrange{0.9f, 0.45f, 0.1f, 1};
constexpr Color kGold{1, 0.85f, 0.25f, 1};

// Darkens a colour by scaling its three channels, and leaves the alpha as it was.
Color dim(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

/// A press-and-hold control of the bicycle with its desktop keys.
PedalButton* holdButton(GameObject* parent, const std::string& name, const std::string& caption,
                        Vec2 anchor, Vec2 pos, Vec2 size, Color c, const char* key1,
                        const char* key2, const char* padKey) {
    GameObject* o = ui::rect(parent, name, anchor, pos, size);
    o->addComponent<Image>()->color = c;
    auto* p = o->addComponent<PedalButton>();
    p->primaryKey = key1;
    p->secondaryKey = key2;
    p->padKey = padKey;
    // The caption grows with the shorter side of the button: 150 by 150 gives size 36, and 170 by
    // 210 gives 40 after the fraction of 40.8 is cut off.
    ui::label(o, "Text", caption, ui::kCentre, {0, 0}, size,
              static_cast<int>(std::min(size.x, size.y) * 0.24f));
    return p;
}

// What buildCycle made for one colour, carried back to buildRace, which spreads it over the
// session's fields. The pointers do not own anything. The bicycle and camera share one group, but
// the controls, HUD and banners hang on the canvas, so switching the group off does not hide them.
struct CycleSet {
    GameObject* group = nullptr;  // bicycle and its camera
    GameObject* controls = nullptr;
    GameObject* hud = nullptr;
    Text* clock = nullptr;
    Text* countdown = nullptr;
    GameObject* win = nullptr;
    GameObject* lose = nullptr;
    GameObject* timeUp = nullptr;
};

// The banners of a colour share the same place on the screen, so they start hidden and are meant
// to be shown one at a time.
GameObject* banner(GameObject* canvas, const std::string& name, const std::string& text, Color c) {
    GameObject* b = ui::rect(canvas, name, ui::kCentre, {0, 150}, {900, 150});
    b->addComponent<Image>()->color = Color(0, 0, 0, 0.45f);
    ui::label(b, "Text", text, ui::kCentre, {0, 0}, {880, 140}, 96, c);
    b->setActive(false);
    return b;
}

/// One colour's bicycle, camera, controls, HUD, countdown and banners.
CycleSet buildCycle(Scene& s, GameObject* canvas, int cycle, GameObject* session) {
    CycleSet c;
    const Color colour = cycleColour(cycle);
    const std::string name = std::string("Cycle") + (cycle == 1   ? "Red"
                                                     : cycle == 2 ? "Blue"
                                                     : cycle == 3 ? "Yellow"
                                                                  : "Green");
    const race::Track& t = race::track();
    // The player starts 1.5 m behind the start line on the middle of the road; the opponents start
    // on the line itself, 2 m to either side.
    const float startAt = race::kStartArc - 1.5f;

    c.group = s.createObject(name);
    // All four bicycles are placed on this same spot, which works because their groups are
    // switched off once the session has them. The small lift of 0.05 m keeps the capsule off the
    // road surface at the start.
    GameObject* bike =
        props::marker(s, c.group, "Bike", t.at(startAt) + Vec3{0, 0.05f, 0}, t.yaw(startAt));
    bike->setTag("Player");
    auto* capsule = bike->addComponent<CharacterController>();
    capsule->radius = 0.35f;
    capsule->height = 1.7f;
    // Half the height is 0.85, so a centre at 0.86 leaves the foot of the capsule 0.01 m above the
    // bicycle's origin.
    capsule->center = {0, 0.86f, 0};
    capsule->slopeLimit = 50;
    BicycleParts parts = buildBicycle(s, bike, colour);
    auto* rider = bike->addComponent<BicycleRider>();
    // The rider script gets the moving parts by pointer, so it does not depend on the names of the
    // objects inside the bicycle, as the opponents' clip does.
    rider->model = parts.model;
    rider->fork = parts.fork;
    rider->frontWheel = parts.frontWheel;
    rider->rearWheel = parts.rearWheel;
    rider->crank = parts.crank;
    bike->addComponent<Player>()->script = session;
    // The rider's body: what people by the road feel when the bicycle brushes them.
    GameObject* body = props::marker(s, bike, "Rider", {0, 0, 0});
    // This tag differs from the bicycle's "Player" only in its first letter. The two are separate
    // tags on separate objects, so a comparison must use the right case.
    body->setTag("player");
    auto* bodyRb = body->addComponent<Rigidbody>();
    // Kinematic and without gravity, so the body is carried along by the bicycle as its child and
    // is not moved by the physics itself.
    bodyRb->isKinematic = true;
    bodyRb->useGravity = false;
    auto* bodyCol = body->addComponent<CapsuleCollider>();
    bodyCol->isTrigger = true;
    // Wider than the controller's capsule of 0.35, so the trigger reaches 0.1 m further out and
    // touches people before the bicycle itself would.
    bodyCol->radius = 0.45f;
    bodyCol->height = 1.8f;
    bodyCol->center = {0, 0.9f, 0};
    // The camera follows this point at 1.3 m, about the rider's chest, not the bicycle's origin on
    // the ground. It hangs on the bicycle and not on the model.
    GameObject* look = props::marker(s, bike, "CameraTarget", {0, 1.3f, 0});

    // The camera is a child of the group, so it goes on and off together with its bicycle.
    GameObject* cam = s.createObject("Camera", c.group);
    cam->transform().setPosition(t.at(startAt - 7) + Vec3{0, 3, 0});
    auto* follow = cam->addComponent<RMCSmoothFollow>();
    follow->target = look;
    follow->distance = 6.5f;
    follow->height = 2.2f;
    follow->heightDamping = 3;
    follow->rotationDamping = 3.5f;
    auto* lens = cam->addComponent<Camera>();
    lens->fieldOfView = 62;
    lens->farClipPlane = 700;
    lens->backgroundColor = Color(0.55f, 0.75f, 0.95f, 1);
    // All four cameras carry this tag. Switching off the groups at the end keeps them from
    // competing, as long as just one group is turned on again.
    cam->setTag("MainCamera");

    // Controls: steering on the left, pedal and brake on the right, clear of the banners.
    c.controls = ui::panel(canvas, "Controls" + std::to_string(cycle), Color::clear());
    const Color pad = Color(colour.r, colour.g, colour.b, 0.75f);
    // Both steering buttons are 150 wide; the first spans 40 to 190 from the left edge and the
    // second starts at 215, so a thumb has a gap of 25 between them. The pedal and brake keep the
    // same gap on the right. Each button also answers to two keys and one pad control.
    rider->left = holdButton(c.controls, "LeftButton", "<", ui::kBottomLeft, {40, 105}, {150, 150},
                             pad, "left", "a", "pad:left");
    rider->right = holdButton(c.controls, "RightButton", ">", ui::kBottomLeft, {215, 105},
                              {150, 150}, pad, "right", "d", "pad:right");
    rider->pedal =
        holdButton(c.controls, "PedalButton", "PEDAL", ui::kBottomRight, {-40, 105}, {170, 210},
                   Color(0.2f, 0.6f, 0.2f, 0.85f), "up", "w", "pad:righttrigger");
    rider->brake =
        holdButton(c.controls, "BrakeButton", "BRAKE", ui::kBottomRight, {-235, 105}, {150, 150},
                   Color(0.7f, 0.2f, 0.15f, 0.85f), "down", "s", "pad:lefttrigger");

    // HUD: the race clock at the top, between the top banners.
    c.hud = ui::panel(canvas, "HUD" + std::to_string(cycle), Color::clear());
    GameObject* clockBox = ui::rect(c.hud, "Clock", ui::kTop, {-45, -10}, {200, 66});
    // The dimmed colour is taken apart because dim keeps the alpha, and the box needs its own
    // alpha of 0.85.
    clockBox->addComponent<Image>()->color =
        Color(dim(colour, 0.35f).r, dim(colour, 0.35f).g, dim(colour, 0.35f).b, 0.85f);
    ui::label(clockBox, "Caption", "TIME", ui::kLeft, {14, 0}, {70, 60}, 22, kGold)->alignment =
        TextAlignment::MiddleLeft;
    c.clock = ui::label(clockBox, "Value", "200", ui::kRight, {-14, 0}, {110, 60}, 40);
    c.clock->alignment = TextAlignment::MiddleRight;

    // The countdown belongs to the colour's controls, so the other colours' never show.
    c.countdown =
        ui::label(c.controls, "Countdown", "4", ui::kCentre, {0, 60}, {500, 220}, 170, colour);
    c.win = banner(canvas, "WinBanner" + std::to_string(cycle), "YOU WIN!", colour);
    c.lose = banner(canvas, "LoseBanner" + std::to_string(cycle), "YOU LOSE", colour);
    c.timeUp = banner(canvas, "TimeUpBanner" + std::to_string(cycle), "TIME UP", colour);
    return c;
}

/// A dialog panel of the race with a title, a line and its buttons.
GameObject* racePanel(GameObject* canvas, const std::string& name, const std::string& title,
                      const std::string& line, Color titleColour) {
    // The dark sheet fills the screen and the box sits on it. The box must keep the name "Dialog",
    // because panelButtons and buildRace look it up by that name.
    GameObject* p = ui::panel(canvas, name, Color(0, 0, 0, 0.55f));
    GameObject* box = ui::rect(p, "Dialog", ui::kCentre, {0, 0}, {700, 476});
    box->addComponent<Image>()->color = kDialog;
    ui::label(box, "Title", title, ui::kTop, {0, -50}, {660, 80}, 60, titleColour);
    ui::label(box, "Line", line, ui::kTop, {0, -115}, {660, 44}, 26, Color(0.9f, 0.9f, 0.9f, 1));
    p->setActive(false);
    return p;
}

// Stacks buttons from top to bottom in the order of the list. It works on a panel from racePanel,
// whose box it finds by name. Each entry holds the object name, the caption, the component to
// call, the method's name as text, and the colour.
void panelButtons(
    GameObject* panel,
    std::initializer_list<std::tuple<const char*, const char*, Component*, const char*, Color>>
        buttons) {
    GameObject* box = panel->findChild("Dialog");
    float y = -160;
    for (const auto& [name, caption, target, op, colour] : buttons) {
        ui::button(box, name, caption, ui::kTop, {0, y}, {340, 66}, target, op, {}, colour);
        // Each button is 66 high, so a step of 78 leaves a gap of 12. Three buttons start at -160,
        // -238 and -316, and the next free place is -394.
        y -= 78;
    }
}

/// The opponents: an animated object on its run carrying a bicycle that feels the finish.
GameObject* buildOpponent(Scene& s, GamePlay* session, int which, Color colour) {
    const bool first = which == 1;
    const char* clipName = first ? "Race_Animation_01" : "Race_Animation_03";
    // The second opponent's clip is made five times slower and played five times faster.
    const float slowdown = first ? 1.0f : 5.0f;
    // The same offset goes to the marker below and to the clip. At time 0 the clip has ridden
    // nothing, so it puts the opponent exactly where the marker already stands and there is no
    // jump when it starts.
    const float lateral = first ? -2.0f : 2.0f;
    const race::Track& t = race::track();
    GameObject* run = props::marker(s, nullptr, first ? "Opponent1Run" : "Opponent2Run",
                                    t.at(race::kStartArc, lateral), t.yaw(race::kStartArc));
    // The moving parent and the bicycle below it carry different tags. The collider is on the
    // bicycle, so a contact sees "Opponent1" or "Opponent2", not these.
    run->setTag(first ? "Opponentt" : "Opponenttt");
    auto* anim = run->addComponent<Animation>();
    // For the second opponent the finish at race second 71 lies at clip second 71 * 5 = 355.
    // Played at five times the speed, that is 71 seconds again, so the factor here and the
    // playback speed have to agree.
    anim->addClip(race::opponentRun(clipName, lateral, first ? kOpponent1Finish : kOpponent2Finish,
                                    slowdown));
    anim->clip = clipName;
    // The name matters: the clip turns the wheels and leans the model through paths that begin
    // with "Bike/Model", and quietly skips any part it cannot find.
    GameObject* bike = s.createObject("Bike", run);
    bike->setTag(first ? "Opponent1" : "Opponent2");
    auto* rb = bike->addComponent<Rigidbody>();
    // The clip moves the opponent, so physics must not. The body is still needed: the finish is a
    // trigger without a body of its own, and a contact needs one on at least one side.
    rb->isKinematic = true;
    rb->useGravity = false;
    auto* box = bike->addComponent<BoxCollider>();
    box->size = {0.6f, 1.7f, 1.8f};
    box->center = {0, 0.85f, 0};
    // The two opponents use different script classes, but both get the session's object in the
    // same way.
    if (first) {
        bike->addComponent<OpponentsScript>()->script = session->gameObject();
    } else {
        bike->addComponent<Opponent2>()->script = session->gameObject();
    }
    buildBicycle(s, bike, colour);
    return run;
}

void buildMines(Scene& s, GamePlay* session) {
    GameObject* mines = s.createObject("Landmines");
    const race::Track& t = race::track();
    // Near the edges of the road, where a rider cutting a bend goes.
    const std::array<std::pair<float, float>, 6> at{
        {{95, 3.0f}, {170, -3.0f}, {245, 3.0f}, {310, -2.9f}, {385, 3.0f}, {450, -3.0f}}};
    int k = 0;
    // The first number is metres along the road, the second metres from its middle, positive to
    // the right. The mines alternate sides. A trigger centred at 3 m and 0.9 m wide starts at 2.55
    // m, clear of an opponent at 2 m whose box ends at 2.3 m; at -2.9 m the gap shrinks to 0.15 m.
    for (auto [arc, lateral] : at) {
        GameObject* m =
            props::marker(s, mines, "Mine" + std::to_string(++k), t.at(arc, lateral), t.yaw(arc));
        m->setTag("landmine");
        props::cylinder(s, m, "Case", {0, 0.06f, 0}, 0.38f, 0.12f, Color(0.22f, 0.23f, 0.2f, 1));
        props::sphere(s, m, "Light", {0, 0.15f, 0}, 0.08f, Color(1, 0.15f, 0.1f, 1));
        auto* trigger = m->addComponent<BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = {0.9f, 1.2f, 0.9f};
        // Half the height of 1.2, so the trigger stands on the road and does not sink into it.
        trigger->center = {0, 0.6f, 0};
        m->addComponent<landmines>()->script = session->gameObject();
    }
    // The mines are hidden as a group through their parent. The switch that holds them is a
    // separate object, since a script on the hidden group would be hidden with it.
    mines->setActive(false);
    s.createObject("LandmineSwitch")->addComponent<landmineactivittt>()->landminn = mines;
}

}  // namespace

void buildRace(Scene& s) {
    RaceCourse course = buildRaceCourse(s, true);
    const race::Track& t = race::track();
    const float finish = race::finishArc();

    // The simple pause comes before the session, so that the session's own pause (time
    // scale 0) has the last word when the escape key reaches both.
    GameObject* canvas = ui::canvas(s, "Canvas");
    auto* simplePause = s.createObject("PauseToggle")->addComponent<clicksPlay>();

    // The session and Level2Enable share one object, and the scripts that take a "script" object
    // are given this one.
    GameObject* sessionObject = s.createObject("GamePlay");
    auto* session = sessionObject->addComponent<GamePlay>();
    auto* setup = sessionObject->addComponent<Level2Enable>();

    GameObject* end = props::marker(s, nullptr, "EndPoint", t.at(finish), t.yaw(finish));
    end->setTag("EndPoint");
    auto* line = end->addComponent<BoxCollider>();
    line->isTrigger = true;
    // The trigger reaches 4 m past each edge of the road, so a rider who crosses the line on the
    // verge still touches it. With a height of 4 and a centre at 2 it starts at road level.
    line->size = {race::kRoadWidth + 8, 4, 1.5f};
    line->center = {0, 2, 0};

    // Confetti over the finish when the player wins.
    GameObject* confetti = props::marker(s, course.finish, "Confetti", {0, 5.5f, 0});
    // A quarter turn about the x axis tips the emitter out of the horizontal, so the confetti does
    // not simply shoot along the road.
    confetti->transform().setLocalRotation(Quat::euler(-90, 0, 0));
    auto* ps = confetti->addComponent<ParticleSystem>();
    // With 120 particles a second, each living 2.5 seconds, about 300 are in the air at once.
    ps->rateOverTime = 120;
    ps->startSpeed = 7;
    ps->startLifetime = 2.5f;
    ps->spreadAngle = 55;
    ps->gravityModifier = 0.4f;
    ps->startSizeMultiplier = 0.25f;
    ps->startColor = kGold;
    // Hidden until it is wanted; Level2Enable holds the pointer.
    confetti->setActive(false);
    setup->PSystem = confetti;

    std::array<CycleSet, 4> sets;
    // Colours count from 1 and the array from 0: red is sets[0], blue sets[1], yellow sets[2] and
    // green sets[3]. The fields below rely on this order.
    for (int c = 1; c <= 4; ++c) {
        sets[static_cast<size_t>(c - 1)] = buildCycle(s, canvas, c, sessionObject);
    }
    session->CycleRed = sets[0].group;
    session->CycleBlue = sets[1].group;
    session->CycleYellow = sets[2].group;
    session->CycleGreen = sets[3].group;
    session->canvas1 = sets[0].controls;
    session->canvas2 = sets[1].controls;
    session->canvas3 = sets[2].controls;
    session->canvas4 = sets[3].controls;
    // The HUD fields count differently from the rest: red has the bare HUD and blue has HUD1,
    // while canvas1, text1 and the other fields ending in 1 belong to red.
    session->HUD = sets[0].hud;
    session->HUD1 = sets[1].hud;
    session->HUD2 = sets[2].hud;
    session->HUD3 = sets[3].hud;
    session->text1 = sets[0].clock;
    session->text2 = sets[1].clock;
    session->text3 = sets[2].clock;
    session->text4 = sets[3].clock;
    session->textOneT1 = sets[0].countdown;
    session->textOneT2 = sets[1].countdown;
    session->textOneT3 = sets[2].countdown;
    session->textOneT4 = sets[3].countdown;
    session->wintext1 = sets[0].win;
    session->wintext2 = sets[1].win;
    session->wintext3 = sets[2].win;
    session->wintext4 = sets[3].win;
    session->lostext1 = sets[0].lose;
    session->lostext2 = sets[1].lose;
    session->lostext3 = sets[2].lose;
    session->lostext4 = sets[3].lose;
    session->losduetoTime1 = sets[0].timeUp;
    session->losduetoTime2 = sets[1].timeUp;
    session->losduetoTime3 = sets[2].timeUp;
    session->losduetoTime4 = sets[3].timeUp;
    // Everything is off once the session holds its pointers, so the chosen colour has to be turned
    // on piece by piece: group, controls and HUD. The banners were hidden when they were made, and
    // the countdown goes with its controls.
    for (const CycleSet& c : sets) {
        c.group->setActive(false);
        c.controls->setActive(false);
        c.hud->setActive(false);
    }

    GameObject* rival1 = buildOpponent(s, session, 1, Color(0.6f, 0.2f, 0.75f, 1));
    GameObject* rival2 = buildOpponent(s, session, 2, Color(0.95f, 0.5f, 0.1f, 1));
    // A flag waves at the start; its keeper also keeps the second opponent at speed.
    GameObject* flag = props::marker(s, course.root, "StartFlag",
                                     t.at(race::kStartArc + 2, race::kRoadWidth * 0.5f + 2));
    props::cylinder(s, flag, "Pole", {0, 2, 0}, 0.05f, 4, Color(0.8f, 0.8f, 0.8f, 1));
    GameObject* cloth = props::box(s, flag, "Cloth", {0, 3.6f, 0.5f}, {0.05f, 0.6f, 1.0f},
                                   Color(0.1f, 0.1f, 0.1f, 1));
    (void)cloth;
    auto* wave = flag->addComponent<Animation>();
    // The swing turns the whole flag about the vertical. The pole is round and stands on that
    // axis, so only the cloth is seen to move.
    wave->addClip(clips::swing("wave", Vec3::up(), 25, 1.2f));
    wave->clip = "wave";
    // This needs the second opponent's animation, so buildOpponent must have run before.
    flag->addComponent<animatiospeedd>()->bike0 = rival2->getComponent<Animation>();
    (void)rival1;

    buildMines(s, session);
    buildRaceActors(s, course.root);

    // The pause button and the paused sign of the simple pause, at the top.
    Button* pauseButton = ui::button(canvas, "PauseButton", "II", ui::kTop, {110, -10}, {66, 66},
                                     simplePause, "onPause", {}, kGrey);
    // One press calls both pauses, first the simple one and then the session, the same order in
    // which the two were created.
    pauseButton->addBinding(session, "Pause");
    // The pad's Start pauses, and resumes from the pause panel.
    pauseButton->gameObject()->addComponent<KeyShortcut>()->keys = {"pad:start"};
    GameObject* pausedSign =
        ui::label(canvas, "PausedSign", "PAUSED", ui::kTop, {110, -10}, {150, 66}, 28, kGold)
            ->gameObject();
    // The button and the sign share the same place at the top, and the simple pause gets both.
    simplePause->interactive = pauseButton->gameObject();
    simplePause->pauseImage = pausedSign;

    // The panels.
    session->GamePause = racePanel(canvas, "PausePanel", "PAUSED", "Take a breath.", kGold);
    panelButtons(session->GamePause.get(),
                 {{"ResumeButton", "RESUME", simplePause, "onPauseExit", kGreen},
                  {"RestartButton", "RESTART", session, "Restart", kOrange},
                  {"HomeButton", "RACE MENU", session, "Home", kGrey}});
    // As with the pause button, resuming must reach both scripts: the simple pause through the
    // first binding and the session through this one. If only one were told, the other would still
    // hold its paused state.
    if (GameObject* resume = session->GamePause->findChild("Dialog/ResumeButton")) {
        resume->getComponent<Button>()->addBinding(session, "Resume");
        resume->addComponent<KeyShortcut>()->keys = {"pad:start"};
    }
    // Fills the fourth place in the stack, -160 - 3 * 78 = -394. It is 56 high and ends at 450,
    // inside the box of 476. It is added by hand because it is lower than the other buttons, and
    // it calls the simple pause where "RACE MENU" calls the session.
    ui::button(session->GamePause->findChild("Dialog"), "MenuButton", "MAIN MENU", ui::kTop,
               {0, -394}, {340, 56}, simplePause, "menu", {}, Color(0.25f, 0.3f, 0.5f, 1));
    session->GameComplete =
        racePanel(canvas, "CompletePanel", "YOU WON!", "First over the line.", kGold);
    // Only this panel offers "NEXT"; the three for a lost race have just the restart and the way
    // back to the race menu.
    panelButtons(session->GameComplete.get(),
                 {{"NextButton", "NEXT", session, "Next", kGreen},
                  {"RestartButton", "RACE AGAIN", session, "Restart", kOrange},
                  {"HomeButton", "RACE MENU", session, "Home", kGrey}});
    session->GameFailed = racePanel(canvas, "FailedPanel", "RACE LOST",
                                    "Better luck on the next ride.", Color(1, 0.35f, 0.25f, 1));
    panelButtons(session->GameFailed.get(),
                 {{"RestartButton", "RACE AGAIN", session, "Restart", kOrange},
                  {"HomeButton", "RACE MENU", session, "Home", kGrey}});
    // A second panel for a lost race, with its own field and object name, so the session can tell
    // the two kinds of loss apart by the line they show.
    session->GameFailed1 = racePanel(canvas, "FailedPanel1", "RACE LOST", "Out of the race.",
                                     Color(1, 0.35f, 0.25f, 1));
    panelButtons(session->GameFailed1.get(),
                 {{"RestartButton", "RACE AGAIN", session, "Restart", kOrange},
                  {"HomeButton", "RACE MENU", session, "Home", kGrey}});
    session->TimeupFail = racePanel(canvas, "TimeUpPanel", "TIME UP", "The clock beat you.",
                                    Color(1, 0.35f, 0.25f, 1));
    panelButtons(session->TimeupFail.get(),
                 {{"RestartButton", "RACE AGAIN", session, "Restart", kOrange},
                  {"HomeButton", "RACE MENU", session, "Home", kGrey}});
}

}  // namespace fg::scenes
