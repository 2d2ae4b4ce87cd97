#pragma once
#include "menu/TextureSkin.h"

namespace fg {

/// The landscape by the level being played, once when it starts: the first four layouts
/// of the cycle of fourteen take textures 0 to 3; the others keep the material's texture.
class landscapetexture : public TextureSkin {
    FG_COMPONENT(landscapetexture)
public:
    bool onebool = false;

    void start() override;

    /// The texture of level `level` (counting from 1), or -1 to leave the material alone.
    static int textureForLevel(int level);
    /// Applies the texture of the level being played, if it has one.
    static void applyLevelTexture(TextureSkin& skin);
};

}  // namespace fg
