// The tractor and landscape skins: which texture each variant picks, and whether it goes into
// the shared material or into the renderer's own copies.

#include <memory>

#include "MenuFixture.h"
#include "menu/changetexture.h"
#include "menu/changetexture1.h"
#include "menu/changetexture2.h"
#include "menu/changetexture3.h"
#include "menu/changetexture4.h"
#include "menu/changetextureColor.h"
#include "menu/landscapetexture.h"
#include "menu/landscapetextureNew.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Texture.h"

namespace fg::testing {
namespace {

// Holds one material that two renderers share. A skin that paints the shared material shows up in
// sharedTexture(), while one that paints its renderer's own copies leaves that at -1 and is
// checked through skinned(). No start-up scene is loaded here, so the tests depend only on the
// store, the scene name and the frames they run.
class SkinTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int k = 0; k < 20; ++k) {
            // Textures are told apart by pointer and not by colour. There are twenty, so valid
            // indices run from 0 to 19.
            textures.push_back(Texture2D::solid(2, 2, Color(0.05f * static_cast<float>(k), 0, 0)));
        }
        // Kept out of `textures`, so that indexOf() can report "unchanged" as -1.
        original = Texture2D::solid(2, 2, Color(0, 0, 1));
        shared = std::make_shared<Material>(Color::white(), original);
    }

    /// A scene named `name` with a skin of type T on an object whose renderer has `slots`
    /// material slots, all the shared material; a second renderer shares it too.
    template <class T>
    T* open(const std::string& name, int slots = 1) {
        load(name, [this, slots](Scene& s) {
            GameObject* o = s.createObject("Skinned");
            auto* r = o->addComponent<MeshRenderer>();
            r->setSharedMaterials(std::vector<std::shared_ptr<Material>>(slots, shared));
            s.createObject("Twin")->addComponent<MeshRenderer>()->setSharedMaterial(shared);
            auto* skin = o->addComponent<T>();
            skin->textures = textures;
            // Only skins derived from CharacterSkin have myCharacter. The compile-time test drops
            // the assignment for the other types, which would not compile with it.
            if constexpr (std::is_base_of_v<CharacterSkin, T>) {
                skin->myCharacter = o;
            }
        });
        // The pointer is good until the next load replaces the scene.
        return engine.findObjectOfType<T>();
    }
    /// Loads a scene of that name built by `build`.
    void load(const std::string& name, std::function<void(Scene&)> build) {
        // Stored first, because the scene's registered body calls build_ when it loads.
        build_ = std::move(build);
        // A name is registered only once. Loading it again runs the same registered body, which
        // picks up the new build_.
        if (engine.sceneIndex(name) < 0) {
            engine.addScene(name, [this](Scene& s) { build_(s); });
        }
        engine.loadScene(name);
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.runFrame(1.0f / 60);
        }
    }
    /// Index of the texture the shared material shows: -1 for the one it started with.
    int sharedTexture() const { return indexOf(shared->mainTexture); }
    int indexOf(const std::shared_ptr<Texture2D>& t) const {
        for (size_t k = 0; k < textures.size(); ++k) {
            if (textures[k] == t) {
                return static_cast<int>(k);
            }
        }
        // -2 means a texture that is neither in the list nor the original. No test expects it, so
        // it fails any comparison.
        return t == original ? -1 : -2;
    }
    MeshRenderer* skinned() { return engine.find("Skinned")->getComponent<MeshRenderer>(); }

    TestGame game;
    Engine& engine = game.engine;
    std::function<void(Scene&)> build_;
    // The fixture owns the textures and the material, so they outlive the scenes, and paint from
    // one load is still there at the next.
    std::vector<std::shared_ptr<Texture2D>> textures;
    std::shared_ptr<Texture2D> original;
    std::shared_ptr<Material> shared;
};

TEST_F(SkinTest, TractorBodyFollowsTheTractorOfTheSceneOneToOne) {
    struct Case {
        const char* scene;
        int carselected;
        int carselectednow;
        int shows;  // -1: unchanged
    };
    // "MainMenu" reads "carselected" and "GameFinal" reads "carselectednow": with 7 and 12 stored,
    // the latter shows 12. Values outside 0 to 19 paint nothing, and neither do the other two
    // scenes.
    for (Case c :
         {Case{"MainMenu", 7, 3, 7}, Case{"MainMenu", 19, 0, 19}, Case{"MainMenu", 0, 5, 0},
          Case{"MainMenu", 25, 3, -1}, Case{"MainMenu", -1, 3, -1}, Case{"GameFinal", 7, 12, 12},
          Case{"GameFinal", 7, 20, -1}, Case{"GP1", 7, 7, -1}, Case{"CarSelection", 7, 7, -1}}) {
        // The material survives the reload, so without this reset a case that expects -1 would see
        // the texture of the case before.
        shared->mainTexture = original;
        engine.store().setInt("carselected", c.carselected);
        engine.store().setInt("carselectednow", c.carselectednow);
        open<changetexture>(c.scene);
        EXPECT_EQ(sharedTexture(), c.shows) << c.scene << " " << c.carselected;
        // The skin has to change the texture inside the material. Giving the renderer another
        // material would leave the twin unpainted.
        EXPECT_EQ(engine.find("Twin")->getComponent<MeshRenderer>()->sharedMaterial(), shared);
    }
}

TEST_F(SkinTest, ShowroomTractorRepaintsWithinAFrameOfTheChoice) {
    engine.store().setInt("carselected", 2);
    open<changetexture>("MainMenu");
    EXPECT_EQ(sharedTexture(), 2);
    // The scene is not reloaded: the skin has to notice the new value by itself in the next frame.
    engine.store().setInt("carselected", 11);
    frames(1);
    EXPECT_EQ(sharedTexture(), 11);
}

TEST_F(SkinTest, CharacterVariantsPaintTheirSlotsOnOwnCopies) {
    struct Case {
        int variant;
        int slots;    // of the renderer
        int painted;  // slots that take the texture
    };
    // The number painted is the variant's own limit or the number of slots, whichever is smaller.
    // Variant 2 stops at 4 of 6 slots, but on a renderer with one slot it paints just that one.
    for (Case c : {Case{2, 6, 4}, Case{3, 6, 2}, Case{4, 6, 6}, Case{4, 3, 3}, Case{2, 1, 1}}) {
        engine.store().setInt("carselected", 9);
        const std::string scene = "MainMenu";
        if (c.variant == 2) {
            open<changetexture2>(scene, c.slots);
        } else if (c.variant == 3) {
            open<changetexture3>(scene, c.slots);
        } else {
            open<changetexture4>(scene, c.slots);
        }
        MeshRenderer* r = skinned();
        // Checked with ASSERT because the loop below indexes the materials up to this count.
        ASSERT_EQ(r->materialCount(), c.slots);
        for (int i = 0; i < c.slots; ++i) {
            const bool painted = i < c.painted;
            EXPECT_EQ(indexOf(r->sharedMaterials()[static_cast<size_t>(i)]->mainTexture),
                      painted ? 9 : -1)
                << "changetexture" << c.variant << " slot " << i;
        }
        EXPECT_EQ(sharedTexture(), -1) << "the shared material stays as it was";
    }
}

TEST_F(SkinTest, LandscapeByModeAlsoSwitchesTheCityScenery) {
    struct Case {
        int mode;
        int shows;
        int city;  // 1 shown, 0 hidden, -1 as the scene left it (shown)
    };
    // The texture index is the mode minus 1, and only mode 2 shows the city. Modes 0 and 5 touch
    // neither the texture nor the city, which therefore stays visible.
    for (Case c : {Case{1, 0, 0}, Case{2, 1, 1}, Case{3, 2, 0}, Case{4, 3, 0}, Case{0, -1, -1},
                   Case{5, -1, -1}}) {
        shared->mainTexture = original;
        engine.store().setInt("modeselect", c.mode);
        load("GP1", [this](Scene& s) {
            GameObject* o = s.createObject("Skinned");
            o->addComponent<MeshRenderer>()->setSharedMaterial(shared);
            auto* skin = o->addComponent<changetexture1>();
            skin->textures = textures;
            skin->CITYENVOR = s.createObject("City");
        });
        EXPECT_EQ(sharedTexture(), c.shows) << c.mode;
        // find() without its second argument skips inactive objects, so a hidden city comes back
        // as null. Both 1 and -1 expect it to be found.
        EXPECT_EQ(engine.find("City") != nullptr, c.city != 0) << c.mode;
    }
}

TEST_F(SkinTest, LandscapeByLevelCoversTheFirstFourLayoutsOfTheCycle) {
    struct Case {
        int level;
        int shows;
    };
    // Layouts repeat every 14 levels. Level 18 gives (18 - 1) % 14 = 3 and so texture 3, while
    // level 28 gives 13, which is past the first four and paints nothing. Level 0 and negative
    // levels paint nothing either.
    for (Case c : {Case{1, 0}, Case{15, 0}, Case{29, 0}, Case{2, 1}, Case{4, 3}, Case{18, 3},
                   Case{5, -1}, Case{14, -1}, Case{28, -1}, Case{0, -1}, Case{-3, -1}}) {
        shared->mainTexture = original;
        GuiManagersShared::lvlNumber = c.level;
        open<landscapetexture>("GP1");
        EXPECT_EQ(sharedTexture(), c.shows) << "level " << c.level;
        // Without this reset the second skin could pass on the paint left by the first.
        shared->mainTexture = original;
        open<landscapetextureNew>("GP1");
        EXPECT_EQ(sharedTexture(), c.shows) << "level " << c.level;
    }
}

TEST_F(SkinTest, LandscapeNewFollowsTheShowroomInCarSelectionOnly) {
    struct Case {
        const char* scene;
        int carselected;
        int shows;
    };
    // In "CarSelection" the index is the tractor number modulo 4: 6 gives 2, 19 gives 3 and 4
    // gives 0. Tractor 20 is out of range and paints nothing, although 20 % 4 would be 0.
    for (Case c :
         {Case{"CarSelection", 6, 2}, Case{"CarSelection", 19, 3}, Case{"CarSelection", 4, 0},
          Case{"CarSelection", 20, -1}, Case{"MainMenu", 6, -1}}) {
        shared->mainTexture = original;
        engine.store().setInt("carselected", c.carselected);
        open<landscapetextureNew>(c.scene);
        EXPECT_EQ(sharedTexture(), c.shows) << c.scene << " " << c.carselected;
    }
}

TEST_F(SkinTest, BlinkerAlternatesOnItsOwnCopyFromHalfASecond) {
    changetextureColor* blink = open<changetextureColor>("Sign");
    auto own = [&] { return indexOf(skinned()->sharedMaterials()[0]->mainTexture); };
    struct Sample {
        int frame;  // frames since the scene started, at 60 a second
        int shows;
    };
    // open() has already run one frame, so the first step runs 28 - 1 = 27 more.
    int at = 1;
    // The first change comes at half a second, frame 30, and the next ones 90 frames apart, near
    // 120 and 210. Sampling two frames to either side leaves room for rounding in the summed frame
    // times.
    for (Sample s : {Sample{28, -1}, Sample{32, 0}, Sample{118, 0}, Sample{122, 1}, Sample{208, 1},
                     Sample{212, 0}}) {
        frames(s.frame - at);
        at = s.frame;
        EXPECT_EQ(own(), s.shows) << "frame " << s.frame;
    }
    EXPECT_EQ(sharedTexture(), -1) << "other objects with the material keep theirs";
    EXPECT_EQ(blink->classInfo().op("three"), nullptr) << "a blinker has two steps";
}

TEST_F(SkinTest, StepsApplyTheirTextureInOrder) {
    // In "GP1" this skin paints nothing by itself, so the textures seen below come from the
    // operations alone.
    auto* skin = open<changetexture>("GP1");
    // These spellings are the registered names and must match exactly. The texture index is the
    // step's number minus 1, so "forteen" gives 13.
    const char* names[] = {"one", "five", "forteen", "ninteen", "twenty"};
    const int index[] = {0, 4, 13, 18, 19};
    for (int i = 0; i < 5; ++i) {
        const OpInfo* op = skin->classInfo().op(names[i], 0);
        ASSERT_NE(op, nullptr) << names[i];
        op->call(*skin, {});
        EXPECT_EQ(sharedTexture(), index[i]) << names[i];
    }
}

}  // namespace
}  // namespace fg::testing
