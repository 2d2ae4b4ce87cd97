/*
 * Holds the shape of the road and the land, and makes the opponents' runs along it. The control
 * points become samples 2 m apart, which then get smoothed heights; positions are given as metres
 * along the road, measured on the flat, plus an offset to the side. Headings, nearest points,
 * ground heights and the opponents' clips are all worked out from the one shared Track.
 */
#include "scenes/RaceTrack.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace fg::race {

namespace {

constexpr float kStep = 2;  // metres between samples of the centre line

// The road's course on the ground, start first; a Catmull-Rom curve runs through them.
constexpr Vec2 kCourse[] = {{0, -40},  {0, 30},   {18, 85},  {65, 118},  {120, 108}, {148, 62},
                            {190, 30}, {245, 42}, {270, 95}, {248, 148}, {252, 200}, {252, 250}};

// A bell-shaped hill. At one radius from its centre it still has 1/e of its height: the first, 9 m
// high, is down to about 3.3 m at 45 m.
struct Hill {
    float x, z, height, radius;
};
constexpr Hill kHills[] = {{70, 60, 9, 45},    {205, 100, 7, 38}, {270, -10, 6, 40},
                           {130, 190, 11, 55}, {330, 170, 8, 45}, {-20, 200, 9, 50},
                           {100, -60, 6, 45}};

float smoothstep(float a, float b, float x) {
    float t = clampf((x - a) / (b - a), 0, 1);
    return t * t * (3 - 2 * t);
}

/// The rolling land before the road and the meadows are cut into it.
float hills(float x, float z) {
    float h = 0.6f * std::sin(x / 13.0f) * std::sin(z / 17.0f);
    for (const Hill& hill : kHills) {
        float dx = x - hill.x, dz = z - hill.z;
        h += hill.height * std::exp(-(dx * dx + dz * dz) / (hill.radius * hill.radius));
    }
    // The meadow is level.
    float dm = std::sqrt((x - kMeadow.x) * (x - kMeadow.x) + (z - kMeadow.z) * (z - kMeadow.z));
    // The factor is 0 inside the meadow's radius and reaches 1 at 20 m beyond it, so the land
    // rises from the level meadow without a step.
    return h * smoothstep(kMeadowRadius, kMeadowRadius + 20, dm);
}

// The curve passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the bend between
// them.
Vec3 catmull(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
}

/// The height of the road bed, per sample: the land smoothed along the road and kept
/// within a climb a rider can pedal.
std::vector<float> roadHeights(const std::vector<Vec3>& pts) {
    const size_t n = pts.size();
    std::vector<float> raw(n), h(n);
    for (size_t i = 0; i < n; ++i) {
        raw[i] = hills(pts[i].x, pts[i].z);
    }
    const int window = 12;  // samples each way
    for (size_t i = 0; i < n; ++i) {
        float sum = 0;
        int count = 0;
        for (int k = -window; k <= window; ++k) {
            long j = static_cast<long>(i) + k;
            if (j >= 0 && j < static_cast<long>(n)) {
                sum += raw[static_cast<size_t>(j)];
                ++count;
            }
        }
        // Near the ends the window reaches past the road, so the sum is divided by the samples
        // really found, not by 25.
        h[i] = sum / static_cast<float>(count);
    }
    // A grade of 6 per cent: at most 0.12 m up or down between samples 2 m apart.
    const float maxRise = 0.06f * kStep;
    for (size_t i = 1; i < n; ++i) {
        h[i] = clampf(h[i], h[i - 1] - maxRise, h[i - 1] + maxRise);
    }
    for (size_t i = n - 1; i-- > 0;) {
        h[i] = clampf(h[i], h[i + 1] - maxRise, h[i + 1] + maxRise);
    }
    // The start and the finish straights are level.
    return h;
}

}  // namespace

Track::Track() {
    std::vector<Vec3> ctrl;
    for (Vec2 c : kCourse) {
        ctrl.push_back({c.x, 0, c.y});
    }
    // Dense points along the curve, then resampled every kStep metres.
    std::vector<Vec3> dense;
    for (size_t i = 0; i + 1 < ctrl.size(); ++i) {
        // The first and last points have no neighbour on the outside, so they stand in for it
        // themselves.
        Vec3 p0 = ctrl[i == 0 ? 0 : i - 1];
        Vec3 p3 = ctrl[std::min(i + 2, ctrl.size() - 1)];
        for (int k = 0; k < 50; ++k) {
            dense.push_back(catmull(p0, ctrl[i], ctrl[i + 1], p3, static_cast<float>(k) / 50));
        }
    }
    // The loop stops at t = 49/50 so that joints are not added twice, which leaves the very last
    // point to be added here.
    dense.push_back(ctrl.back());
    points_.push_back(dense.front());
    float carried = 0;
    for (size_t i = 0; i + 1 < dense.size(); ++i) {
        Vec3 a = dense[i], b = dense[i + 1];
        float len = (b - a).length();
        // Distance already covered since the last sample counts towards the next. With 1.5 m
        // carried and a piece of 1.4 m, a sample falls at 0.5 m and 0.9 m is carried on.
        float t = kStep - carried;
        while (t <= len) {
            points_.push_back(a + (b - a) * (t / len));
            t += kStep;
        }
        carried = len - (t - kStep);
    }
    const std::vector<float> h = roadHeights(points_);
    arc_.resize(points_.size());
    for (size_t i = 0; i < points_.size(); ++i) {
        points_[i].y = h[i];
        arc_[i] = static_cast<float>(i) * kStep;
    }
}

Vec3 Track::at(float s) const {
    s = clampf(s, 0, length());
    // The cap at the last but one sample lets s equal to the full length use the last segment with
    // t = 1. In the middle, s = 5 gives i = 2 and t = 0.5.
    size_t i = std::min(static_cast<size_t>(s / kStep), points_.size() - 2);
    float t = (s - arc_[i]) / kStep;
    return lerp(points_[i], points_[i + 1], clampf(t, 0, 1));
}

Vec3 Track::direction(float s) const {
    // Looking 3 m each way evens out the corners between samples. At the ends at() clamps, so the
    // span is just shorter.
    Vec3 d = at(s + 3) - at(s - 3);
    d.y = 0;
    return d.normalized();
}

Vec3 Track::side(float s) const {
    Vec3 d = direction(s);
    // Points to the right of travel: heading along +z gives +x.
    return {d.z, 0, -d.x};
}

float Track::yaw(float s) const {
    Vec3 d = direction(s);
    return std::atan2(d.x, d.z) * kRad2Deg;
}

float Track::nearest(Vec3 p, float* lateral) const {
    float best = 1e18f;
    size_t bi = 0;
    for (size_t i = 0; i < points_.size(); ++i) {
        float dx = points_[i].x - p.x, dz = points_[i].z - p.z;
        float d = dx * dx + dz * dz;
        if (d < best) {
            best = d;
            bi = i;
        }
    }
    // Refine on the neighbouring segments.
    float s = arc_[bi];
    // The closest point lies on a segment beside the closest sample. At the first sample the same
    // segment is tried twice, which changes nothing, and past the last one there is no segment to
    // try.
    for (size_t j : {bi > 0 ? bi - 1 : bi, bi}) {
        if (j + 1 >= points_.size()) {
            continue;
        }
        Vec3 a = points_[j], ab = points_[j + 1] - a;
        ab.y = 0;
        Vec3 ap = p - a;
        ap.y = 0;
        float t = clampf(dot(ap, ab) / std::max(ab.sqrLength(), 1e-6f), 0, 1);
        Vec3 q = ab * t - ap;
        // The small margin lets a segment win even when its closest point is the sample itself.
        if (q.sqrLength() <= best + 1e-6f) {
            best = q.sqrLength();
            s = arc_[j] + t * kStep;
        }
    }
    if (lateral) {
        *lateral = dot(p - at(s), side(s));
    }
    return s;
}

const Track& track() {
    // Built on the first call and kept until the program ends, so references to it stay valid.
    static const Track t;
    return t;
}

float finishArc() {
    return track().length() - 30;
}

float groundHeight(float x, float z) {
    const Track& t = track();
    float lateral = 0;
    float s = t.nearest({x, 0, z}, &lateral);
    float bed = t.at(s).y;
    float d = std::fabs(lateral);
    // Off the ends of the road the land takes over at once.
    if (s <= 0 || s >= t.length()) {
        // Beyond an end, the sideways offset can be small however far away the point is, so the
        // true distance from the end is used instead.
        Vec3 end = t.at(s);
        d = std::sqrt((x - end.x) * (x - end.x) + (z - end.z) * (z - end.z));
    }
    float w = smoothstep(kRoadWidth * 0.5f + 2, kRoadWidth * 0.5f + 14, d);
    return bed + (hills(x, z) - bed) * w;
}

AnimationClip opponentRun(const char* name, float lateral, float finishSeconds, float slowdown) {
    const Track& t = track();
    const float ramp = 3;  // seconds to full speed
    const float finish = finishArc() - kStartArc;
    // Speeding up evenly for 3 seconds covers only as much as 1.5 seconds at full speed. Over 600
    // m in 65 seconds the cruise would be 600 / 63.5, about 9.4 m/s.
    const float cruise = finish / (finishSeconds - ramp * 0.5f);
    const float runOut = 22;  // metres rolled past the finish before stopping
    // Braking evenly halves the average speed, so 22 m take twice as long as at cruise. They fit
    // in the 30 m of road left after the finish.
    const float rollTime = 2 * runOut / cruise;
    auto distance = [=](float time) {
        if (time <= ramp) {
            return cruise * time * time / (2 * ramp);
        }
        if (time <= finishSeconds) {
            return cruise * (time - ramp * 0.5f);
        }
        float u = std::min(time - finishSeconds, rollTime);
        return finish + cruise * u - cruise * u * u / (2 * rollTime);
    };
    AnimationClip clip;
    clip.name = name;
    clip.length = kRunHold * slowdown;
    clip.loop = false;
    // The track is captured by reference, which holds because it is never destroyed while the
    // program runs; the rest is copied into the clip.
    clip.apply = [=, &t](Transform& tr, const AnimationPose&, float clipTime) {
        const float time = clipTime / slowdown;
        const float ridden = distance(time);
        const float s = kStartArc + ridden;
        tr.setLocalPosition(t.at(s, lateral));
        // Leaning into the bend: the turn rate of the road times the speed.
        const float v = (distance(time + 0.05f) - distance(std::max(time - 0.05f, 0.0f))) /
                        (time > 0.05f ? 0.1f : 0.05f + time);
        const float turn = deltaAngle(t.yaw(s - 2), t.yaw(s + 2)) * kDeg2Rad / 4.0f;  // rad/m
        // The lean balances the sideways pull: 9.5 m/s in a bend of 40 m radius gives atan(9.5 *
        // 9.5 / 40 / 9.81), about 13 degrees.
        const float lean = clampf(std::atan(v * v * turn / 9.81f) * kRad2Deg, -30, 30);
        tr.setLocalRotation(Quat::euler(0, t.yaw(s), 0));
        GameObject& o = tr.gameObject();
        // Rolling without slipping: metres divided by the wheel's radius give radians, so one full
        // turn takes about 2.14 m.
        const float wheelTurn = ridden / 0.34f * kRad2Deg;
        for (const char* path : {"Bike/Model/RearWheel", "Bike/Model/Fork/FrontWheel"}) {
            if (GameObject* w = o.findChild(path)) {
                w->transform().setLocalRotation(Quat::euler(repeatf(wheelTurn, 360), 0, 0));
            }
        }
        if (GameObject* c = o.findChild("Bike/Model/Crank")) {
            c->transform().setLocalRotation(Quat::euler(repeatf(wheelTurn / 2.5f, 360), 0, 0));
        }
        if (GameObject* m = o.findChild("Bike/Model")) {
            // Only the model leans; the run object above it keeps just the heading, so the
            // collider on "Bike" stays upright.
            m->transform().setLocalRotation(Quat::euler(0, 0, -lean));
        }
    };
    return clip;
}

}  // namespace fg::race
