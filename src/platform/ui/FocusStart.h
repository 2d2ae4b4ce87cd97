#pragma once
#include "platform/core/Component.h"

namespace fg {

/// Where the keyboard focus goes when this object shows: the object itself (a button), or
/// the first or the last button below it that the player can reach (the last open level of
/// a grid, say). Screens whose main button is their first need none.
class FocusStart final : public Component {
    FG_COMPONENT(FocusStart)
public:
    enum class Pick { This, FirstBelow, LastBelow };
    Pick pick = Pick::This;
};

}  // namespace fg
