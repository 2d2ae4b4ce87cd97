#pragma once
// The race course: a winding country road over rolling hills from the start line to the
// finish, a centre line sampled every two metres, the ground it runs over, and the runs of
// the two opponents along it as animation clips.

#include <vector>

#include "platform/core/Math.h"
#include "platform/graphics/Animation.h"

namespace fg::race {

inline constexpr float kRoadWidth = 8;
/// Where the start line and the finish line lie along the road, metres from its first point.
inline constexpr float kStartArc = 20;
float finishArc();

class Track {
public:
    Track();
    /// Length of the centre line, metres.
    float length() const { return arc_.back(); }
    /// The centre of the road at `s` metres (clamped to the road), on its surface.
    Vec3 at(float s) const;
    /// A point `lateral` metres to the right of the centre at `s`.
    Vec3 at(float s, float lateral) const { return at(s) + side(s) * lateral; }
    /// Unit direction of the road at `s`, level.
    Vec3 direction(float s) const;
    /// Unit vector to the right of the road at `s`, level.
    Vec3 side(float s) const;
    /// Heading of the road at `s`, degrees about the up axis.
    float yaw(float s) const;
    /// The arc of the centre point nearest to `p` (on the ground plane); `lateral` gets the
    /// signed distance to the right of the centre.
    float nearest(Vec3 p, float* lateral = nullptr) const;
    const std::vector<Vec3>& points() const { return points_; }

private:
    std::vector<Vec3> points_;
    std::vector<float> arc_;
};

/// The one course of the race.
const Track& track();
/// Height of the ground at (x, z): hills, with the road bed and the meadows level.
float groundHeight(float x, float z);

/// Extent of the ground mesh.
inline constexpr float kGroundMinX = -110;
inline constexpr float kGroundMaxX = 360;
inline constexpr float kGroundMinZ = -90;
inline constexpr float kGroundMaxZ = 290;

/// The meadow by the start where runners jog: level ground, centre and radius.
inline constexpr Vec3 kMeadow{-55, 0, 40};
inline constexpr float kMeadowRadius = 42;

/// An opponent's run: from the start line `lateral` metres right of the centre, it speeds
/// up over three seconds, reaches the finish `finishSeconds` after the start, rolls on and
/// stops past it. Its own clip time runs `slowdown` times slower than the race, so a clip
/// played at speed `slowdown` rides in real time. The wheels and crank of the bicycle
/// under the animated object (children "Model/RearWheel", "Model/Fork/FrontWheel" and
/// "Model/Crank") turn with the distance ridden, and the bicycle leans into the bends.
AnimationClip opponentRun(const char* name, float lateral, float finishSeconds, float slowdown);
/// Seconds the opponents' clips last, in race time, before they are done.
inline constexpr float kRunHold = 260;

}  // namespace fg::race
