#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace fg {

class Text;

/// Pages through the level grid: the level buttons and their lock overlays lie side by
/// side in strips one page wide each, and turning a page slides the strips together.
class LevelPages : public Component {
    FG_COMPONENT(LevelPages)
public:
    std::vector<Ref<GameObject>> strips;  // moved together: buttons and lock overlays
    float pageWidth = 1280;
    int pageCount = 1;
    int page = 0;
    Ref<Text> pageLabel;

    void start() override;
    void nextPage();
    void previousPage();
    void showPage(int index);
};

}  // namespace fg
