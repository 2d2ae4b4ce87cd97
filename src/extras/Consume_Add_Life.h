#pragma once
#include "platform/core/Component.h"

namespace fg {

class Text;

/// The lives panel: the number of lives and the time to the next one, the notice raised
/// when the lives run out (or are plentiful again), and the buttons that use, add or fill
/// lives or earn one by watching a video.
class Consume_Add_Life : public Component {
    FG_COMPONENT(Consume_Add_Life)
public:
    Ref<Text> LivesText;
    Ref<Text> TimeToNextLifeText;
    /// The notice panel, with the out-of-lives picture inside it.
    Ref<GameObject> lifechecker;
    Ref<GameObject> life_failed;
    /// The picture that says lives are available.
    Ref<GameObject> life_success;
    /// The notice of the current state has been raised; the state is entered again only
    /// after the count has passed through 1 or 2, or after full_life.
    bool onetime = false;

    void start() override;
    void update() override;

    void consume_life();
    void add_life();
    void full_life();
    /// A free life for a watched video: the reward kind first, then the video.
    void REWARDEDVIDEO();
    /// Closes the notice; it stays closed until its state is entered again.
    void clodebtn();

    /// The notice state a count of lives belongs to.
    enum class Notice { Neutral, OutOfLives, LivesAvailable };
    static Notice noticeFor(int lives);
};

}  // namespace fg
