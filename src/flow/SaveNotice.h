#pragma once
#include <string>

#include "platform/core/Component.h"

namespace fg {

class Text;

/// Tells the player, in the window, what the progress store found when the game started:
/// progress that cannot be saved (with the save folder and why), or a damaged save that
/// was moved aside (with the name of the copy). The notice stays over every scene until
/// its OK button is pressed; the same words go to the log. One per process.
class SaveNotice : public Component {
    FG_COMPONENT(SaveNotice)
public:
    Ref<GameObject> panel;
    Ref<Text> message;

    void awake() override;
    void start() override;
    void dismiss();

    /// The notice's words for a store's condition; empty when there is nothing to say (a
    /// run without a save folder on purpose says nothing either).
    static std::string textFor(bool saving, const std::string& folder, const std::string& problem,
                               const std::string& movedAsideTo);
};

}  // namespace fg
