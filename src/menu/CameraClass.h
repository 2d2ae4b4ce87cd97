#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace fg {

/// The garage on the showroom camera of the main menu: the camera circles the stand, the
/// player steps through the twenty tractors, buys or selects the one on show, asks for
/// free cash, picks a mode, and the level grid follows the stored mode and tractor.
class CameraClass : public Component {
    FG_COMPONENT(CameraClass)
public:
    static constexpr int kTractors = 20;
    static constexpr int kPricePerIndex = 1000;

    std::vector<Ref<GameObject>> target;  // 0: the centre the camera circles
    int posint = 0;                       // the tractor on show
    Ref<GameObject> BuyPanel;
    std::vector<Ref<GameObject>> buyBTN;         // [k - 1]: buy tractor k (1 to 19)
    std::vector<Ref<GameObject>> selectBTN;      // [k]: select tractor k (0 to 19)
    std::vector<Ref<GameObject>> CameraclassGO;  // the six main-menu panels
    Ref<GameObject> levelsPanel;
    Ref<GameObject> levelLockedPanel;

    void start() override;
    void update() override;

    void nextv();
    void previousv();
    void closeBuyPanel();
    void watchfreeCash();
    void SelectionBack();
    void CarslectionBtn();
    void modemountain();
    void modecity();
    void modedesert();
    void modesnow();
    void backfromMode();
    /// Runs as a timed call a tenth of a second after a tractor is selected.
    void lvlselected();
    /// Opens the level grid for a newly chosen mode.
    void lvlselectedx();

    // The entry points Buy1 .. Buy19 and select, select1 .. select19 of the class table.
    template <int K>
    void BuyEntry() {
        buy(K);
    }
    template <int K>
    void selectEntry() {
        choose(K);
    }

private:
    void buy(int tractor);
    void choose(int tractor);
    void chooseMode(int mode);
    void showOfferFor(int tractor);
    static void hideAll(const std::vector<Ref<GameObject>>& buttons);

    float speedMod = 2;
    Vec3 point;
};

}  // namespace fg
