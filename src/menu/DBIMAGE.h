#pragma once
#include "platform/core/Component.h"

namespace fg {

/// An image holder of an old screen: it carries its picture and nothing writes the key it
/// would follow ("DBimg"), so it has nothing to do.
class DBIMAGE : public Component {
    FG_COMPONENT(DBIMAGE)
public:
    Ref<GameObject> DBimg;
};

}  // namespace fg
