#pragma once
// What a completed level pays and records, shared by both level controllers.

#include "platform/core/Routine.h"

namespace fg {

class Engine;
class World;

/// The caption step of a completion: the task counter "levels" (+2 score when written) and
/// one life back.
void recordCaptionProgress(Engine& engine, int level);
/// The panel step: +100 cash, and the unlocked-level counter of mode `mode` and the chosen
/// tractor raised to `level` (+5 score). Modes outside 1 to 4 or a tractor outside 0 to 19
/// record nothing beyond the cash.
void recordPanelProgress(Engine& engine, int level, int mode);

/// Shows the interstitial after `frames` frame waits.
Routine interstitialAfterFrames(World& world, int frames);
/// After `frames` frame waits, the banner layout of the level panels: top-right and medium
/// shown, the others hidden.
Routine panelBannersAfterFrames(World& world, int frames);

}  // namespace fg
