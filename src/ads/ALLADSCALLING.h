#pragma once
#include "platform/core/Component.h"

namespace fg {

/// Buttons that call the ad facade directly: a banner slot each, the rewarded video (which
/// writes no reward kind) and the interstitial.
class ALLADSCALLING : public Component {
    FG_COMPONENT(ALLADSCALLING)
public:
    void TOPLEFT();
    void TOPRIGHT();
    void TOPcenter();
    void bottomLEFT();
    void bottomright();
    void bottomcenter();
    void medium();
    void rewarded();
    void rewardedfailed();
    void rewardedcomplete();
    void showinetrstitial();
};

}  // namespace fg
