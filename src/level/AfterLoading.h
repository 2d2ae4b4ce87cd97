#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace fg {

/// The trolley level's next step: once the load shows in the trolley, the delivery
/// checkpoint and its guidance arrow appear.
class AfterLoading : public Component {
    FG_COMPONENT(AfterLoading)
public:
    Ref<GameObject> load;
    std::vector<Ref<GameObject>> reveal;

    void start() override;
    void update() override;

private:
    bool shown_ = false;
};

}  // namespace fg
