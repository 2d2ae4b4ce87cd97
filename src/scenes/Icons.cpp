/*
 * Paints the game's icons and the title plate as vector shapes and turns them into sprites. A call
 * to icon looks in a process-wide map under a lock and, on a miss, goes to draw, which picks a
 * canvas size, runs the shapes for that icon and names the sprite. The helpers paint on the canvas
 * they are given and keep no state. Coordinates are fractions of a unit square with y growing
 * upwards, and later shapes cover earlier ones, so the order of calls within a picture matters.
 * titleBoard bypasses the map and paints a new sprite on each call.
 */
#include "scenes/Icons.h"

#include <cmath>
#include <map>
#include <mutex>
#include <vector>

#include "platform/ui/VectorArt.h"

namespace fg::scenes {

namespace {

constexpr Color kWhite = Color::white();
constexpr Color kRubber{0.1f, 0.1f, 0.11f, 1};
constexpr Color kRidge{0.24f, 0.24f, 0.26f, 1};
constexpr Color kMetal{0.62f, 0.64f, 0.68f, 1};
constexpr Color kMetalDark{0.38f, 0.4f, 0.44f, 1};

// The angle is in degrees, counted anticlockwise from the right, so 90 is straight up. With c =
// (0.5, 0.5), r = 0.4 and deg = 270 the result is (0.5, 0.1), the outer end of the steering
// wheel's lower spoke.
Vec2 polar(Vec2 c, float r, float deg) {
    return c + Vec2{std::cos(deg * kDeg2Rad), std::sin(deg * kDeg2Rad)} * r;
}

/// A speaker: its box and cone.
void speaker(VectorArt& a) {
    // One closed outline, symmetrical about y = 0.5. It ends at x = 0.52, which leaves the right
    // part of the square free for the sound waves or the cross that draw adds.
    a.polygon({{0.12f, 0.38f},
               {0.3f, 0.38f},
               {0.52f, 0.18f},
               {0.52f, 0.82f},
               {0.3f, 0.62f},
               {0.12f, 0.62f}},
              kWhite);
}

void pedal(VectorArt& a, bool gas) {
    // A pad on a metal frame: the gas pedal tall and narrow, the brake wider; ridges across
    // the rubber and a strip of colour at the foot.
    const Color accent = gas ? Color(0.3f, 0.8f, 0.3f, 1) : Color(0.9f, 0.25f, 0.2f, 1);
    // Half the pad's width, measured from the centre line at 0.5. The frame adds 0.03 on each
    // side, so the gas pedal spans 0.2 to 0.8 and the brake 0.14 to 0.86.
    const float w = gas ? 0.27f : 0.33f;
    a.roundRect({0.5f - w - 0.03f, 0.03f}, {0.5f + w + 0.03f, 0.97f}, 0.08f, kMetalDark);
    a.roundRect({0.5f - w, 0.06f}, {0.5f + w, 0.94f}, 0.06f, kMetal);
    // The rubber starts at 0.2 while the metal starts at 0.06; the bare metal left between them
    // carries the coloured strip from 0.09 to 0.16.
    a.roundRect({0.5f - w + 0.04f, 0.2f}, {0.5f + w - 0.04f, 0.9f}, 0.05f, kRubber);
    // Seven ridges rise in steps of 0.09, so the last spans 0.81 to 0.845 and stays under the
    // rubber's upper edge at 0.9. An eighth would end at 0.935, off the rubber.
    for (int i = 0; i < 7; ++i) {
        const float y = 0.27f + 0.09f * static_cast<float>(i);
        a.roundRect({0.5f - w + 0.08f, y}, {0.5f + w - 0.08f, y + 0.035f}, 0.017f, kRidge);
    }
    a.roundRect({0.5f - w + 0.04f, 0.09f}, {0.5f + w - 0.04f, 0.16f}, 0.03f, accent);
}

void steeringWheel(VectorArt& a) {
    const Vec2 c{0.5f, 0.5f};
    const Color rim{0.16f, 0.16f, 0.17f, 1};
    const Color rimLight{0.3f, 0.3f, 0.32f, 1};
    // The spokes to the hub, then the rim with its grips over them.
    for (float deg : {-20.0f, 200.0f, 270.0f}) {
        // The angles -20 and 200 mirror each other across the vertical axis, and 270 points
        // straight down.
        a.line(c, polar(c, 0.4f, deg), 0.09f, rimLight);
    }
    a.ring(c, 0.41f, 0.1f, rim);
    a.ring(c, 0.435f, 0.025f, rimLight);
    // Sixteen dots, 360 / 16 = 22.5 degrees apart. The half step of 11.25 keeps them clear of the
    // exact top: the nearest sit at 78.75 and 101.25, on either side of 90.
    for (int i = 0; i < 16; ++i) {
        const float deg = 22.5f * static_cast<float>(i) + 11.25f;
        a.circle(polar(c, 0.37f, deg), 0.022f, rimLight);
    }
    a.circle(c, 0.14f, rim);
    a.circle(c, 0.1f, rimLight);
    // The top of the wheel marked, so its turn is easy to read.
    a.arc(c, 0.41f, 80, 100, 0.1f, Color(0.95f, 0.75f, 0.15f, 1));
}

void gear(VectorArt& a) {
    const Vec2 c{0.5f, 0.5f};
    // Eight teeth, one every 45 degrees. Each narrows outwards, from 14 degrees either side of its
    // middle at radius 0.28 to 9 at radius 0.42, which leaves 45 - 28 = 17 degrees between
    // neighbours at the root.
    for (int i = 0; i < 8; ++i) {
        const float deg = 45.0f * static_cast<float>(i);
        a.polygon({polar(c, 0.28f, deg - 14), polar(c, 0.42f, deg - 9), polar(c, 0.42f, deg + 9),
                   polar(c, 0.28f, deg + 14)},
                  kWhite);
    }
    a.ring(c, 0.23f, 0.14f, kWhite);
}

// Each picture is built from back to front. An icon that is not one of the four modes falls
// through to the default and leaves the canvas untouched.
void modePicture(VectorArt& a, Icon which) {
    switch (which) {
        case Icon::Mountain:
            a.circle({0.78f, 0.78f}, 0.1f, Color(1, 0.9f, 0.5f, 1));
            a.polygon({{0.02f, 0.12f}, {0.38f, 0.78f}, {0.7f, 0.12f}}, Color(0.35f, 0.5f, 0.3f, 1));
            a.polygon({{0.3f, 0.12f}, {0.66f, 0.9f}, {0.98f, 0.12f}}, Color(0.45f, 0.42f, 0.4f, 1));
            // The snow cap shares the peak (0.66, 0.9) with the mountain under it and follows its
            // slopes down to 0.68; the last three points cut the jagged lower edge.
            a.polygon({{0.56f, 0.68f},
                       {0.66f, 0.9f},
                       {0.76f, 0.68f},
                       {0.7f, 0.72f},
                       {0.66f, 0.66f},
                       {0.61f, 0.72f}},
                      kWhite);
            // Drawn last, from 0.04 to 0.14, so that it hides the straight feet of both mountains
            // at 0.12.
            a.roundRect({0, 0.04f}, {1, 0.14f}, 0.02f, Color(0.3f, 0.55f, 0.25f, 1));
            break;
        case Icon::City: {
            const Color blocks[] = {{0.55f, 0.58f, 0.66f, 1},
                                    {0.42f, 0.45f, 0.55f, 1},
                                    {0.62f, 0.62f, 0.68f, 1},
                                    {0.48f, 0.5f, 0.6f, 1}};
            const float xs[] = {0.06f, 0.28f, 0.52f, 0.74f};
            const float hs[] = {0.55f, 0.85f, 0.68f, 0.45f};
            for (int i = 0; i < 4; ++i) {
                a.roundRect({xs[i], 0.08f}, {xs[i] + 0.2f, 0.08f + hs[i]}, 0.02f, blocks[i]);
                // Rows of windows go up in steps of 0.13. A window is 0.07 high and starts below
                // hs - 0.02, so its top stays under hs + 0.05 while the roof is at hs + 0.08. The
                // first block, 0.55 high, gets rows at 0.18, 0.31 and 0.44; 0.57 is past its limit
                // of 0.53.
                for (float y = 0.18f; y < hs[i] - 0.02f; y += 0.13f) {
                    for (float x : {xs[i] + 0.04f, xs[i] + 0.11f}) {
                        a.roundRect({x, y}, {x + 0.05f, y + 0.07f}, 0.01f,
                                    Color(1, 0.9f, 0.55f, 1));
                    }
                }
            }
            break;
        }
        case Icon::Desert:
            a.circle({0.72f, 0.72f}, 0.16f, Color(1, 0.8f, 0.3f, 1));
            a.polygon({{0, 0.1f}, {0.3f, 0.36f}, {0.62f, 0.22f}, {1, 0.42f}, {1, 0.1f}},
                      Color(0.88f, 0.68f, 0.35f, 1));
            // The cactus is made of strokes: a trunk, then for each arm a piece outwards and a
            // piece up that share an end point. The trunk starts at 0.3 because the dune's surface
            // at x = 0.24 is at about 0.31, so it stands in the sand.
            a.line({0.24f, 0.3f}, {0.24f, 0.68f}, 0.08f, Color(0.3f, 0.6f, 0.3f, 1));
            a.line({0.24f, 0.46f}, {0.14f, 0.5f}, 0.06f, Color(0.3f, 0.6f, 0.3f, 1));
            a.line({0.14f, 0.5f}, {0.14f, 0.6f}, 0.06f, Color(0.3f, 0.6f, 0.3f, 1));
            a.line({0.24f, 0.52f}, {0.33f, 0.56f}, 0.06f, Color(0.3f, 0.6f, 0.3f, 1));
            a.line({0.33f, 0.56f}, {0.33f, 0.64f}, 0.06f, Color(0.3f, 0.6f, 0.3f, 1));
            a.roundRect({0, 0.04f}, {1, 0.12f}, 0.02f, Color(0.8f, 0.6f, 0.3f, 1));
            break;
        case Icon::Snow: {
            const Vec2 c{0.5f, 0.52f};
            for (int i = 0; i < 6; ++i) {
                // Six arms, 60 degrees apart, starting from straight up.
                const float deg = 60.0f * static_cast<float>(i) + 90;
                a.line(c, polar(c, 0.4f, deg), 0.06f, kWhite);
                // The side branches leave the arm at 0.26 of its 0.4 length, turned 45 degrees to
                // either side of the arm's own direction, so they turn along with it.
                const Vec2 m = polar(c, 0.26f, deg);
                a.line(m, polar(m, 0.12f, deg + 45), 0.05f, kWhite);
                a.line(m, polar(m, 0.12f, deg - 45), 0.05f, kWhite);
            }
            a.circle(c, 0.07f, kWhite);
            break;
        }
        default:
            break;
    }
}

void tractor(VectorArt& a) {
    const Color body{0.85f, 0.16f, 0.1f, 1};
    const Color dark{0.12f, 0.12f, 0.13f, 1};
    const Color rim{0.98f, 0.8f, 0.2f, 1};
    // Bonnet and cab, exhaust, then the wheels over them.
    a.polygon({{0.22f, 0.3f},
               {0.92f, 0.3f},
               {0.95f, 0.52f},
               {0.9f, 0.56f},
               {0.5f, 0.58f},
               {0.22f, 0.58f}},
              body);
    a.roundRect({0.2f, 0.52f}, {0.52f, 0.92f}, 0.03f, dark);
    a.roundRect({0.25f, 0.58f}, {0.47f, 0.86f}, 0.02f, Color(0.6f, 0.8f, 0.95f, 1));
    a.roundRect({0.17f, 0.9f}, {0.55f, 0.95f}, 0.02f, body);
    a.line({0.7f, 0.56f}, {0.7f, 0.8f}, 0.04f, dark);
    // The rear and the front wheel share one recipe, with each part scaled by the radius r.
    for (const auto& [c, r] :
         {std::pair{Vec2{0.3f, 0.3f}, 0.26f}, std::pair{Vec2{0.8f, 0.18f}, 0.15f}}) {
        a.circle(c, r, dark);
        // Twelve lugs centred on the tyre's edge, so the wheel reaches 1.12 * r. The rear wheel
        // then ends at 0.3 - 0.291 = 0.009 and the front one at 0.18 - 0.168 = 0.012, both just
        // inside the square; a larger radius needs a higher centre.
        for (int i = 0; i < 12; ++i) {
            a.circle(polar(c, r, 30.0f * static_cast<float>(i)), r * 0.12f, dark);
        }
        a.circle(c, r * 0.55f, rim);
        a.circle(c, r * 0.2f, dark);
    }
}

// Paints one icon without looking at the map. A new Icon value needs a case in this switch and a
// name at the same position in the list at the end.
Sprite draw(Icon which) {
    const bool tallPedal = which == Icon::Gas;
    const int w = which == Icon::Brake ? 180 : tallPedal ? 140 : 128;
    const int h = which == Icon::Brake ? 204 : tallPedal ? 196 : 128;
    // A non-zero value replaces both w and h, which gives the detailed wheel and tractor a 256 x
    // 256 canvas; 0 keeps the size chosen above.
    const int big = which == Icon::SteeringWheel || which == Icon::Tractor ? 256 : 0;
    VectorArt a(big ? big : w, big ? big : h);
    switch (which) {
        case Icon::Pause:
            a.roundRect({0.24f, 0.2f}, {0.42f, 0.8f}, 0.05f, kWhite);
            a.roundRect({0.58f, 0.2f}, {0.76f, 0.8f}, 0.05f, kWhite);
            break;
        case Icon::Settings:
            gear(a);
            break;
        case Icon::SoundOn:
            speaker(a);
            // Both waves share a centre on the cone's mouth and open to the right, 50 degrees up
            // and down.
            a.arc({0.52f, 0.5f}, 0.16f, -50, 50, 0.07f, kWhite);
            a.arc({0.52f, 0.5f}, 0.32f, -50, 50, 0.07f, kWhite);
            break;
        case Icon::SoundOff:
            speaker(a);
            a.line({0.64f, 0.36f}, {0.9f, 0.64f}, 0.08f, kWhite);
            a.line({0.64f, 0.64f}, {0.9f, 0.36f}, 0.08f, kWhite);
            break;
        case Icon::Back:
            a.line({0.2f, 0.5f}, {0.82f, 0.5f}, 0.11f, kWhite);
            a.line({0.2f, 0.5f}, {0.46f, 0.76f}, 0.11f, kWhite);
            a.line({0.2f, 0.5f}, {0.46f, 0.24f}, 0.11f, kWhite);
            break;
        case Icon::Home:
            a.polygon({{0.12f, 0.5f}, {0.5f, 0.86f}, {0.88f, 0.5f}}, kWhite);
            a.roundRect({0.22f, 0.14f}, {0.78f, 0.54f}, 0.03f, kWhite);
            break;
        case Icon::Restart:
            // The arc runs from 60 to 340 degrees and leaves a gap of 80; the triangle sits over
            // its 60 degree end as the arrow head.
            a.arc({0.5f, 0.5f}, 0.3f, 60, 340, 0.1f, kWhite);
            a.polygon({{0.56f, 0.62f}, {0.86f, 0.7f}, {0.72f, 0.96f}}, kWhite);
            break;
        case Icon::Next:
            a.polygon({{0.2f, 0.18f}, {0.62f, 0.5f}, {0.2f, 0.82f}}, kWhite);
            a.roundRect({0.66f, 0.18f}, {0.8f, 0.82f}, 0.04f, kWhite);
            break;
        case Icon::Lights:
            a.circle({0.36f, 0.5f}, 0.2f, kWhite);
            for (float y : {0.28f, 0.5f, 0.72f}) {
                // The outer rays spread: the one at 0.28 ends at 0.28 - 0.22 * 0.4 = 0.192, the
                // one at 0.72 at 0.808, and the middle one stays level.
                a.line({0.64f, y}, {0.88f, y + (y - 0.5f) * 0.4f}, 0.07f, kWhite);
            }
            break;
        case Icon::Horn:
            a.polygon({{0.12f, 0.42f},
                       {0.4f, 0.42f},
                       {0.82f, 0.2f},
                       {0.82f, 0.8f},
                       {0.4f, 0.58f},
                       {0.12f, 0.58f}},
                      kWhite);
            a.roundRect({0.82f, 0.16f}, {0.9f, 0.84f}, 0.03f, kWhite);
            break;
        case Icon::Lock:
            a.arc({0.5f, 0.58f}, 0.18f, 0, 180, 0.08f, kWhite);
            // The legs continue the shackle from the arc's ends at 0.5 - 0.18 and 0.5 + 0.18, and
            // go down to 0.46, below the body's top at 0.52, so no gap shows.
            a.line({0.32f, 0.58f}, {0.32f, 0.46f}, 0.08f, kWhite);
            a.line({0.68f, 0.58f}, {0.68f, 0.46f}, 0.08f, kWhite);
            a.roundRect({0.22f, 0.12f}, {0.78f, 0.52f}, 0.06f, kWhite);
            a.circle({0.5f, 0.34f}, 0.06f, Color(0, 0, 0, 0.5f));
            break;
        case Icon::Gas:
            pedal(a, true);
            break;
        case Icon::Brake:
            pedal(a, false);
            break;
        case Icon::Handbrake:
            a.circle({0.5f, 0.5f}, 0.44f, Color(0.85f, 0.6f, 0.1f, 1));
            a.ring({0.5f, 0.5f}, 0.38f, 0.05f, kWhite);
            a.line({0.42f, 0.28f}, {0.42f, 0.72f}, 0.09f, kWhite);
            // The bowl of the P: a half circle from (0.5, 0.5) to (0.5, 0.72), the points where
            // the two short lines from the stem end.
            a.arc({0.5f, 0.61f}, 0.11f, -90, 90, 0.09f, kWhite);
            a.line({0.42f, 0.72f}, {0.5f, 0.72f}, 0.09f, kWhite);
            a.line({0.42f, 0.5f}, {0.5f, 0.5f}, 0.09f, kWhite);
            break;
        case Icon::SteeringWheel:
            steeringWheel(a);
            break;
        case Icon::Mountain:
        case Icon::City:
        case Icon::Desert:
        case Icon::Snow:
            modePicture(a, which);
            break;
        case Icon::Tractor:
            tractor(a);
            break;
        case Icon::Left:
        case Icon::Right: {
            // A broad arrow head with a rounded tip, pointing the way the handlebar turns.
            const float d = which == Icon::Left ? -1.0f : 1.0f;
            // Mirrors x about 0.5 for the left arrow: 0.8 becomes 0.2, while for the right arrow v
            // comes back unchanged. One set of points thus serves both.
            auto x = [d](float v) { return 0.5f + d * (v - 0.5f); };
            a.polygon({{x(0.26f), 0.16f}, {x(0.8f), 0.5f}, {x(0.26f), 0.84f}, {x(0.38f), 0.5f}},
                      kWhite);
            a.circle({x(0.76f), 0.5f}, 0.05f, kWhite);
            break;
        }
    }
    // Indexed by the enum's value, so the order must match Icon exactly: Gas is 11 and finds "gas
    // pedal".
    static const char* const names[] = {
        "pause icon", "settings icon", "sound on icon", "sound off icon", "back icon",
        "home icon",  "restart icon",  "next icon",     "lights icon",    "horn icon",
        "lock icon",  "gas pedal",     "brake pedal",   "handbrake",      "steering wheel",
        "mountain",   "city",          "desert",        "snow",           "tractor",
        "left icon",  "right icon"};
    return a.sprite(names[static_cast<int>(which)]);
}

}  // namespace

// The height must not be zero, as it divides the width.
Sprite titleBoard(int width, int height) {
    VectorArt a(width, height);
    // The unit square spans the height, so x runs from -left to 1 + left.
    const float left = (static_cast<float>(width) / static_cast<float>(height) - 1) * 0.5f;
    const Vec2 lo{-left + 0.03f, 0.04f};
    const Vec2 hi{1 + left - 0.03f, 0.96f};
    a.roundRect(lo, hi, 0.26f, Color(0.85f, 0.62f, 0.18f, 1));
    a.roundRect(lo + Vec2{0.05f, 0.05f}, hi - Vec2{0.05f, 0.05f}, 0.22f,
                Color(0.14f, 0.32f, 0.14f, 1));
    a.circle({-left + 0.6f, 0.42f}, 0.28f, Color(1, 0.82f, 0.35f, 0.9f));
    // The left points keep a fixed distance from the left edge, while the last two follow the
    // right edge. The ridge runs from left to right only while -left + 2.2 stays short of hi.x -
    // 0.05, that is for boards at least about 2.28 times as wide as high.
    a.polygon({{lo.x + 0.05f, 0.09f},
               {lo.x + 0.05f, 0.3f},
               {-left + 1.0f, 0.46f},
               {-left + 2.2f, 0.24f},
               {hi.x - 0.05f, 0.38f},
               {hi.x - 0.05f, 0.09f}},
              Color(0.22f, 0.46f, 0.2f, 1));
    // Furrows across the lower field.
    for (int i = 0; i < 4; ++i) {
        const float y = 0.12f + 0.045f * static_cast<float>(i);
        // Each furrow starts 0.15 further right than the one below it, and all end 0.2 before the
        // plate's edge with a slight rise.
        a.line({-left + 1.2f + 0.15f * static_cast<float>(i), y}, {hi.x - 0.2f, y + 0.02f}, 0.018f,
               Color(0.16f, 0.36f, 0.15f, 1));
    }
    return a.sprite("title board");
}

Sprite icon(Icon which) {
    // Drawn once per process: the pixels never change and are shared by every scene.
    static std::mutex lock;
    static std::map<Icon, Sprite> made;
    // Held during the drawing too, so two threads that ask for the same new icon cannot both paint
    // it. The mutex is not recursive: draw must not call icon.
    std::lock_guard<std::mutex> guard(lock);
    auto it = made.find(which);
    if (it == made.end()) {
        it = made.emplace(which, draw(which)).first;
    }
    return it->second;
}

}  // namespace fg::scenes
