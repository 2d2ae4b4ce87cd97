#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace fg {

/// The race menu's bicycle showcase: one model at a time, browsed with the arrow keys (and
/// the showcase's own arrow buttons).
class GUIManager : public Component {
    FG_COMPONENT(GUIManager)
public:
    std::vector<Ref<GameObject>> bikes;
    int curBikeNo = 0;

    void start() override;
    void update() override;

    /// Hides every model and shows model n.
    void SetBike(int n);
    void next();
    void previous();
};

}  // namespace fg
