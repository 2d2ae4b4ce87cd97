// Shared and per-object materials, as the skins of the garage rely on them: a shared
// material changes every renderer that has it, an instanced one only its own.

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/MeshRenderer.h"

using namespace fg;

namespace {

class MaterialTest : public ::testing::Test {
protected:
    MeshRenderer* renderer(const char* name, std::shared_ptr<Material> m) {
        return engine.activeScene().createObject(name)->addComponent<MeshRenderer>(Mesh::box(),
                                                                                   std::move(m));
    }
    Engine engine;
};

}  // namespace

TEST_F(MaterialTest, ChangingASharedMaterialChangesEveryRendererThatHasIt) {
    auto body = std::make_shared<Material>(Color::white());
    MeshRenderer* showroom = renderer("showroom", body);
    MeshRenderer* level = renderer("level", body);
    auto skin = Texture2D::solid(2, 2, {1, 0, 0, 1});
    showroom->sharedMaterial()->setTexture("_MainTex", skin);
    EXPECT_EQ(level->sharedMaterial()->mainTexture, skin);
    EXPECT_EQ(body->getTexture("_MainTex"), skin);
    EXPECT_FALSE(showroom->isInstanced(0));
}

TEST_F(MaterialTest, MaterialMakesOneCopyForItsRendererOnFirstUse) {
    auto body = std::make_shared<Material>(Color{0, 0, 1, 1});
    body->name = "Body";
    MeshRenderer* a = renderer("a", body);
    MeshRenderer* b = renderer("b", body);
    Material* mine = a->material();
    ASSERT_NE(mine, nullptr);
    EXPECT_NE(mine, body.get());
    EXPECT_EQ(mine->color, (Color{0, 0, 1, 1}));  // a copy of what was shared
    EXPECT_EQ(mine->name, "Body (Instance)");
    mine->color = {1, 1, 0, 1};
    mine->setTexture("_MainTex", Texture2D::solid(1, 1, Color::white()));
    EXPECT_EQ(body->color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(body->mainTexture, nullptr);
    EXPECT_EQ(b->sharedMaterial(), body);
    // From now on the renderer draws (and shares) its own copy, and asking again does not
    // copy again.
    EXPECT_EQ(a->sharedMaterial().get(), mine);
    EXPECT_EQ(a->material(), mine);
    EXPECT_TRUE(a->isInstanced(0));
    // Changing the shared material no longer reaches the instanced renderer.
    body->color = Color::black();
    EXPECT_EQ(a->material()->color, (Color{1, 1, 0, 1}));
}

TEST_F(MaterialTest, MaterialsInstancesEverySlot) {
    auto m0 = std::make_shared<Material>(Color{1, 0, 0, 1});
    auto m1 = std::make_shared<Material>(Color{0, 1, 0, 1});
    MeshRenderer* r = renderer("character", nullptr);
    r->setSharedMaterials({m0, m1, nullptr});
    const auto& own = r->materials();
    ASSERT_EQ(own.size(), 3u);
    EXPECT_NE(own[0], m0);
    EXPECT_NE(own[1], m1);
    EXPECT_EQ(own[2], nullptr);  // an empty slot stays empty
    EXPECT_EQ(own[1]->color, m1->color);
    EXPECT_TRUE(r->isInstanced(0) && r->isInstanced(1));
    EXPECT_FALSE(r->isInstanced(2));
    Material* first = own[0].get();
    EXPECT_EQ(r->materials()[0].get(), first);
    // Handing a shared material to a slot ends its instancing.
    r->setSharedMaterial(m0);
    EXPECT_EQ(r->sharedMaterial(), m0);
    EXPECT_FALSE(r->isInstanced(0));
}

TEST_F(MaterialTest, NamedPropertiesAndEmptyRenderers) {
    Material m;
    auto t = Texture2D::solid(1, 1, Color::white());
    m.setTexture("_BumpMap", t);
    EXPECT_EQ(m.mainTexture, nullptr);
    EXPECT_EQ(m.getTexture("_BumpMap"), nullptr);
    m.setColor("_Color", {0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(m.color, (Color{0.5f, 0.5f, 0.5f, 1}));

    MeshRenderer* r = engine.activeScene().createObject("empty")->addComponent<MeshRenderer>();
    EXPECT_EQ(r->material(), nullptr);
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    EXPECT_FALSE(r->isVisible());
    r->mesh = Mesh::box();
    r->setSharedMaterial(std::make_shared<Material>());
    EXPECT_TRUE(r->isVisible());
    r->visible = false;
    EXPECT_FALSE(r->isVisible());
    r->visible = true;
    r->gameObject()->setActive(false);
    EXPECT_FALSE(r->isVisible());
}
