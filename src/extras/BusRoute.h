#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace fg {

class Text;

/// One bus level: the route of the level chosen in the showroom stops at its bus stops in
/// order. Standing still in a stop's bay for a moment lets the passengers on and pays their
/// fares into the showroom's balance ("Score"); after the last stop the route is done, the
/// next level of the level set opens and "next" goes back to the showroom's level sets.
class BusRoute : public Component {
    FG_COMPONENT(BusRoute)
public:
    /// The driven bus.
    Ref<GameObject> bus;
    /// Every stop of the town, in the order the road passes them.
    std::vector<Ref<GameObject>> stops;
    Ref<GameObject> controls;
    Ref<GameObject> hud;
    Ref<Text> stopText;
    Ref<Text> fareText;
    Ref<GameObject> completePanel;
    Ref<Text> completeText;
    Ref<GameObject> wreckedPanel;
    Ref<GameObject> pausePanel;

    /// Stops of this route, the one the bus is heading for, and the fares taken so far.
    int stopCount = 0;
    int currentStop = 0;
    int fares = 0;
    /// Seconds the bus has stood in the current bay.
    float dwell = 0;
    bool finished = false;

    static constexpr int kFare = 100;
    static constexpr int kRouteBonus = 400;
    /// Seconds of standing still in the bay before the passengers are on.
    static constexpr float kDwell = 1.0f;

    void start() override;
    void update() override;

    void Next();
    void Showroom();
    void Retry();
    void Pause();
    void Resume();
    void showWrecked();

    /// The stops of level n (counting from 1) of level set `mode`: index of the first and
    /// their number. Longer routes for higher levels; the second set starts further round.
    static void routeOf(int mode, int level, int stopsInTown, int& first, int& count);

private:
    GameObject* stopAt(int i) const;
    void markCurrent();
    void finish();
    void showProgress();
    Vec3 busPosition() const;
    float busSpeed() const;

    int first_ = 0;
    bool wrecked_ = false;
};

}  // namespace fg
