#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "state/SharedState.h"

namespace fg {

class AudioClip;
class AudioSource;
class Text;

/// The bus showroom: five buses on a turning stand, bought with the showroom's own balance
/// ("Score"), two level sets with their grids, the exit dialog and the loading pause before
/// the bus level. Every button goes through MenuBtn(name); the back key calls it with
/// "Back".
class MainMenuManager : public Component, public MainMenuManagerShared {
    FG_COMPONENT(MainMenuManager)
public:
    /// 0 main, 1 bus stand, 2 level sets, 3 grid of set 1, 4 loading, 5 exit dialog, 6 grid
    /// of set 3 (a grid's child 1 holds its level buttons in order).
    std::vector<Ref<GameObject>> menupanel;
    const AudioClip* click = nullptr;
    /// The showroom's own audio source, looked up when the scene starts.
    Ref<AudioSource> ads;
    /// One display object per bus.
    std::vector<Ref<GameObject>> BustTexture;
    Ref<GameObject> playButton;
    Ref<GameObject> buyButton;
    Ref<Text> PriceText;
    /// The stand's camera, on while the bus panel is open.
    Ref<GameObject> mainCamera;
    Ref<Text> Scoretext;
    /// The turning bus.
    Ref<GameObject> bus;

    void start() override;
    void update() override;

    void MenuBtn(const std::string& btnname);
    void buyBuses();
    void LevelSelect(int levelnum);
    void showNext();
    void showPrevious();
    void ShowInfo();

    /// The price of bus 1 to 4 (0 for bus 0 and anything else).
    static int price(int bus);
    /// Bus 0 always; bus 1 to 4 when its key is above 0.
    bool owned(int bus) const;

    static constexpr int kLoadFrames = 81;

private:
    void playClick();
    bool open(int panel) const;
    void show(int panel, bool on);
    void unlockGrid(int panel, const char* key, const char* word);
    void showBus();
    void back();
    Routine loadLevel();
};

}  // namespace fg
