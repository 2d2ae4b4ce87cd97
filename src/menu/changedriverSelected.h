#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace fg {

/// The driver choice for this scene (not stored) and the horn button.
class changedriverSelected : public Component {
    FG_COMPONENT(changedriverSelected)
public:
    /// 0 the male driver, 1 the female driver, 2 shown with the female, 3 with the male.
    std::vector<Ref<GameObject>> charselected;

    void horn();
    void malechar();
    void femalechar();
};

}  // namespace fg
