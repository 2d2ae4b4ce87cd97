#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace fg {

class Text;

/// Pages through the level grid: the level buttons and their lock overlays lie side by
/// side in strips one page wide each, and turning a page slides the strips together.
/// Whenever the grid is shown (a mode chosen, back from a level) it opens on the page of
/// the highest level that is open, once the grid has been opened for the choice.
class LevelPages : public Component {
    FG_COMPONENT(LevelPages)
public:
    std::vector<Ref<GameObject>> strips;  // moved together: buttons and lock overlays
    float pageWidth = 1280;
    int pageCount = 1;
    int levelsPerPage = 40;
    int page = 0;
    Ref<Text> pageLabel;
    /// The lock overlays: child i covers level i + 1, hidden while that level is open.
    Ref<GameObject> locks;

    void start() override;
    void onEnable() override;
    void lateUpdate() override;
    /// Shows the page that holds the highest open level.
    void showHighestOpenPage();
    void nextPage();
    void previousPage();
    void showPage(int index);

private:
    bool follow_ = false;
};

}  // namespace fg
