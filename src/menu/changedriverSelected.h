#pragma once
#include <initializer_list>
#include <vector>

#include "platform/core/Component.h"

namespace fg {

class changedriver;

/// The driver choice for this scene (not stored) and the horn button.
class changedriverSelected : public Component {
    FG_COMPONENT(changedriverSelected)
public:
    /// 0 the male driver, 1 the female driver, 2 shown with the female, 3 with the male.
    std::vector<Ref<GameObject>> charselected;
    /// The two figures' taking turns in the cab, which a choice ends so that it holds.
    Ref<changedriver> turns;

    void horn();
    void malechar();
    void femalechar();

private:
    void choose(std::initializer_list<int> shown, std::initializer_list<int> hidden);
};

}  // namespace fg
