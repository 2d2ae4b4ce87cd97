#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace fg {

/// The phone cut-scene at the start of odd-numbered farm levels. onstartfalse: 0-2 the
/// gameplay interface it hides, 3 its view, 4 shown when it ends, 5 the ringing phone,
/// 6 the answered call.
class demoscene : public Component {
    FG_COMPONENT(demoscene)
public:
    std::vector<Ref<GameObject>> onstartfalse;

    void start() override;
    /// The skip button; also the cut-scene's own end.
    void skip();
    void ring();
    void answer();

private:
    void show(size_t i, bool on);
};

}  // namespace fg
