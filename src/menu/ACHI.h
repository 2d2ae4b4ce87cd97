#pragma once
#include "platform/core/Component.h"

namespace fg {

class Text;

/// The score label: "Completedscore" in plain decimal, from the start and every frame.
class ACHI : public Component {
    FG_COMPONENT(ACHI)
public:
    Ref<Text> achii;

    void start() override;
    void update() override;

private:
    void refresh();
};

}  // namespace fg
