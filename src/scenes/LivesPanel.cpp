/*
 * Builds the lives window and the small counter button that opens it, and makes the heart and pill
 * pictures pixel by pixel. buildLivesPanel puts the controller on a root that stays active, hangs
 * the window below it, and hands the controller the labels and badges it needs through its fields;
 * the buttons reach it by handler name. The notice and the alert are built hidden, and so is the
 * window itself. Plain opening and closing goes through switchOnClick, which the close button and
 * the counter share.
 */
#include "scenes/LivesPanel.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/Bgsoundscript.h"
#include "extras/Consume_Add_Life.h"
#include "extras/FadeWithImage.h"
#include "extras/LIFEALERT.h"
#include "extras/LifeAlertCaller.h"
#include "extras/LivesCounter.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"
#include "scenes/Widgets.h"

namespace fg::scenes {

namespace {

constexpr Color kDialog{0.12f, 0.16f, 0.12f, 1};
constexpr Color kBackdrop{0.05f, 0.1f, 0.05f, 0.55f};
constexpr Color kGreen{0.2f, 0.45f, 0.2f, 1};
constexpr Color kOrange{0.9f, 0.45f, 0.1f, 1};
constexpr Color kGrey{0.35f, 0.35f, 0.4f, 1};
constexpr Color kRed{0.7f, 0.15f, 0.12f, 1};
constexpr Color kGold{1, 0.85f, 0.25f, 1};

/// A red heart on a clear ground, its edge smoothed by sampling each pixel 4 x 4 times.
Sprite heartSprite() {
    constexpr int kSize = 96;
    constexpr int kSub = 4;
    std::vector<uint8_t> px(static_cast<size_t>(kSize) * kSize * 4, 0);
    // Tells whether a point lies in the heart. The curve's lower tip is at v = -1, so v grows
    // upwards and the first pixel rows hold the bottom of the picture.
    auto inside = [](float u, float v) {
        // The heart curve (u^2 + v^2 - 1)^3 - u^2 v^3 <= 0.
        const float a = u * u + v * v - 1;
        return a * a * a - u * u * v * v * v <= 0;
    };
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    // Samples sit at the middle of each of the 4 x 4 cells, at 0.125, 0.375, 0.625
                    // and 0.875 of the pixel.
                    const float fx = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSub;
                    const float fy = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSub;
                    // Maps the 96 pixels to u from -1.25 to 1.25 and v from -1.1 to 1.4, which
                    // leaves a small margin round the heart. The tip at v = -1 falls at 0.1 / 2.5
                    // * 96 = 3.84, in the fourth row.
                    hits += inside(fx / kSize * 2.5f - 1.25f, fy / kSize * 2.5f - 1.1f) ? 1 : 0;
                }
            }
            // Pixels without a hit keep the zeros of the buffer and stay fully clear.
            if (hits == 0) {
                continue;
            }
            const float u = (static_cast<float>(x) + 0.5f) / kSize * 2.5f - 1.25f;
            const float v = (static_cast<float>(y) + 0.5f) / kSize * 2.5f - 1.1f;
            // Lighter towards the upper left, as if lit.
            const float light = std::fmax(0.0f, 0.35f - 0.25f * std::hypot(u + 0.45f, v - 0.5f));
            uint8_t* p = &px[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4];
            // Red needs the limit: at the brightest spot light is 0.35 and 215 + 56 = 271 would
            // not fit a byte. Green and blue reach only 145 and 155 there.
            p[0] = static_cast<uint8_t>(std::fmin(255.0f, 215 + 160 * light));
            p[1] = static_cast<uint8_t>(40 + 300 * light);
            p[2] = static_cast<uint8_t>(50 + 300 * light);
            // Coverage becomes alpha: 8 hits of 16 give 127, all 16 give 255.
            p[3] = static_cast<uint8_t>(255 * hits / (kSub * kSub));
        }
    }
    return Sprite::fromPixels("heart", kSize, kSize, std::move(px));
}

/// A pill of white with a darker rim; the alert tints it as it fades.
Sprite pillSprite() {
    constexpr int kW = 128;
    constexpr int kH = 32;
    std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4, 0);
    const float r = kH * 0.5f;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const float fx = static_cast<float>(x) + 0.5f;
            const float fy = static_cast<float>(y) + 0.5f - r;
            // The nearest point on the pill's centre line, which runs from x = 16 to x = 112.
            // Measuring the distance from there gives straight sides in the middle and half
            // circles at both ends.
            const float cx = fx < r ? r : (fx > kW - r ? kW - r : fx);
            const float d = std::hypot(fx - cx, fy) / r;
            if (d > 1) {
                continue;
            }
            uint8_t* p = &px[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
            const bool rim = d > 0.82f;
            p[0] = rim ? 150 : 250;
            p[1] = rim ? 110 : 235;
            p[2] = rim ? 40 : 200;
            // Alpha falls off over the outer eighth of the radius. In the lowest row at mid-width
            // d = 15.5 / 16 = 0.96875, so alpha is 255 * 0.25, stored as 63; from d = 0.875
            // inwards it is 255.
            p[3] = static_cast<uint8_t>(255 * std::fmin(1.0f, (1 - d) * 8));
        }
    }
    return Sprite::fromPixels("alert pill", kW, kH, std::move(px));
}

// The white image colour leaves the sprite's own reds as they are. The heart is no raycast target,
// as it is a picture laid on other controls.
Image* heart(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    Image* h = ui::image(parent, name, anchor, pos, size, Color::white());
    h->sprite = heartSprite();
    h->raycastTarget = false;
    return h;
}

/// The message of the alert: a label laid on its pill, fading with it.
GameObject* alertMessage(GameObject* alert, Image* pill, const std::string& name,
                         const std::string& text, Color colour) {
    Text* t = ui::label(alert, name, text, ui::kCentre, {0, 0}, {280, 56}, 28, colour);
    // Ties the label to the pill, so the fade has a single source. The label starts hidden; the
    // alert holds one for success and one for failure.
    t->gameObject()->addComponent<FadeWithImage>()->source = pill;
    t->gameObject()->setActive(false);
    return t->gameObject();
}

/// The notice over the lower part of the card when the lives have run out: the counter
/// above it stays in sight.
GameObject* buildNotice(GameObject* card, Consume_Add_Life* lives) {
    GameObject* notice = ui::rect(card, "NoLivesNotice", ui::kBottom, {0, 10}, {680, 290});
    notice->addComponent<Image>()->color = Color(0.07f, 0.08f, 0.07f, 1);
    Image* failed = ui::image(notice, "OutOfLives", ui::kTop, {0, -20}, {520, 72}, kRed);
    ui::label(failed->gameObject(), "Text", "NO LIVES LEFT", ui::kCentre, {0, 0}, {500, 72}, 40,
              Color::white());
    ui::label(notice, "Hint", "Watch a video for a free life, or wait for the next one.", ui::kTop,
              {0, -105}, {640, 60}, 24, Color::white());
    // The handler is named by a string, which the compiler does not check against the class.
    // Renaming a method of the controller means changing the string here as well.
    ui::button(notice, "VideoButton", "WATCH VIDEO", ui::kBottom, {-140, 30}, {300, 80}, lives,
               "REWARDEDVIDEO", {}, kOrange);
    ui::button(notice, "OkButton", "OK", ui::kBottom, {170, 30}, {200, 80}, lives, "clodebtn", {},
               kGrey);
    // The controller gets the notice and the red banner inside it as separate objects. Both start
    // hidden, and the banner, being a child, needs the notice shown as well.
    lives->lifechecker = notice;
    lives->life_failed = failed->gameObject();
    notice->setActive(false);
    failed->gameObject()->setActive(false);
    return notice;
}

}  // namespace

void switchOnClick(GameObject* button, GameObject* shown, GameObject* hidden) {
    Button* b = button ? button->getComponent<Button>() : nullptr;
    // A null button, or an object without a Button, is passed over without any effect.
    if (!b) {
        return;
    }
    // The listener outlives this call, so it keeps Refs and asks each one again at the tap; an
    // object that comes back null is skipped.
    Ref<GameObject> show = shown;
    Ref<GameObject> hide = hidden;
    Ref<GameObject> self = button;
    b->addListener([show, hide, self] {
        // The click comes first, while the button has not yet been hidden: the close button sits
        // inside the very window it hides.
        if (GameObject* me = self.get()) {
            playClick(me->world());
        }
        // Hiding comes before showing, so an object passed as both ends up shown.
        if (GameObject* h = hide.get()) {
            h->setActive(false);
        }
        if (GameObject* s = show.get()) {
            s->setActive(true);
        }
    });
}

LivesPanel buildLivesPanel(GameObject* canvas) {
    LivesPanel out;
    out.root = ui::panel(canvas, "Lives", Color::clear());
    // Added before the widgets, since the buttons and labels below are wired to this controller.
    auto* lives = out.root->addComponent<Consume_Add_Life>();

    GameObject* window = ui::panel(out.root, "LivesPanel", Color(0, 0, 0, 0.6f));
    out.window = window;
    GameObject* card = ui::rect(window, "Card", ui::kRight, {-30, -10}, {700, 520});
    card->addComponent<Image>()->color = kDialog;
    ui::label(card, "Title", "LIVES", ui::kTopLeft, {30, -20}, {200, 60}, 44, kOrange)->alignment =
        TextAlignment::MiddleLeft;
    // The button is created without a target, so the listener added here does the closing. Nothing
    // is shown in exchange, hence the null.
    switchOnClick(ui::button(card, "CloseButton", "CLOSE", ui::kTopRight, {-20, -20}, {150, 60},
                             nullptr, "", {}, kGrey)
                      ->gameObject(),
                  nullptr, window);

    // The count on a heart, the time to the next life beside it, and the badge of full lives.
    Image* big = heart(card, "Heart", ui::kTopLeft, {40, -95}, {130, 115});
    // "3" here and "Full" below are starting texts that stay until something writes to the labels.
    lives->LivesText = ui::label(big->gameObject(), "Count", "3", ui::kCentre, {0, 4}, {120, 90},
                                 52, Color::white());
    GameObject* next = ui::rect(card, "NextLife", ui::kTopLeft, {200, -100}, {250, 105});
    ui::label(next, "Caption", "NEXT LIFE", ui::kTopLeft, {0, 0}, {250, 40}, 26, Color::white())
        ->alignment = TextAlignment::MiddleLeft;
    Text* time = ui::label(next, "Time", "Full", ui::kBottomLeft, {0, 0}, {250, 60}, 44, kGold);
    time->alignment = TextAlignment::MiddleLeft;
    lives->TimeToNextLifeText = time;
    Image* full = ui::image(card, "LivesFull", ui::kTopRight, {-30, -125}, {210, 64}, kGreen);
    ui::label(full->gameObject(), "Text", "ALL LIVES READY", ui::kCentre, {0, 0}, {200, 64}, 24,
              Color::white());
    full->gameObject()->setActive(false);
    lives->life_success = full->gameObject();

    // What a player can do with lives.
    ui::button(card, "UseLifeButton", "USE A LIFE", ui::kBottom, {-220, 150}, {200, 70}, lives,
               "consume_life", {}, kGrey);
    ui::button(card, "AddLifeButton", "ADD A LIFE", ui::kBottom, {0, 150}, {200, 70}, lives,
               "add_life", {}, kGreen);
    ui::button(card, "FillButton", "FILL LIVES", ui::kBottom, {220, 150}, {200, 70}, lives,
               "full_life", {}, kGreen);
    // The label is reached as the child named "Text", so this depends on the name that ui::button
    // gives it. The smaller 32 suits the long caption.
    ui::button(card, "VideoButton", "WATCH A VIDEO: +1 LIFE", ui::kBottom, {0, 40}, {480, 80},
               lives, "REWARDEDVIDEO", {}, kOrange)
        ->gameObject()
        ->findChild("Text")
        ->getComponent<Text>()
        ->fontSize = 32;

    // Built after the buttons, so that the notice lies over them when it is shown.
    buildNotice(card, lives);

    // The alert between the title and the close button: brought up when the panel raises a
    // message, faded out in two seconds.
    Image* pill = ui::image(card, "Alert", ui::kTop, {30, -22}, {290, 56}, Color::white());
    pill->sprite = pillSprite();
    pill->raycastTarget = false;
    auto* alert = pill->gameObject()->addComponent<LIFEALERT>();
    // Full opacity fades at 0.5 a second: 1 / 0.5 gives the two seconds.
    alert->FadeOutSpeed = 0.5f;
    alert->LifeAlertSUCESS = alertMessage(pill->gameObject(), pill, "Success", "Lives full!",
                                          Color(0.1f, 0.4f, 0.1f, 1));
    alert->LifeAlertFail = alertMessage(pill->gameObject(), pill, "Fail", "Out of lives!",
                                        Color(0.6f, 0.1f, 0.05f, 1));
    pill->gameObject()->setActive(false);
    // The caller sits on the window and the alert starts hidden, so the window's side holds the
    // reference needed to bring it up.
    window->addComponent<LifeAlertCaller>()->alert = pill->gameObject();

    // Only the window is switched off. The root must stay active for the controller to go on
    // running.
    window->setActive(false);
    return out;
}

// The button has no target of its own; the listener added at the end opens the window. A null
// window leaves a counter that only clicks.
GameObject* buildLivesCounter(GameObject* parent, Vec2 anchor, Vec2 pos, GameObject* window) {
    Button* b =
        ui::button(parent, "LivesButton", "", anchor, pos, {220, 90}, nullptr, "", {}, kBackdrop);
    GameObject* o = b->gameObject();
    auto* counter = o->addComponent<LivesCounter>();
    Image* h = heart(o, "Heart", ui::kLeft, {12, 0}, {80, 72});
    counter->livesText =
        ui::label(h->gameObject(), "Count", "3", ui::kCentre, {0, 3}, {76, 60}, 34, Color::white());
    // The heart takes 12 to 92 of the button's 220 units, so the time starts at 102 and its 112
    // units end at 214, inside the right edge.
    Text* time = ui::label(o, "Time", "Full", ui::kLeft, {102, 0}, {112, 60}, 30, kGold);
    time->alignment = TextAlignment::MiddleLeft;
    counter->timeText = time;
    switchOnClick(o, window, nullptr);
    return o;
}

}  // namespace fg::scenes
