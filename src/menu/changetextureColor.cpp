/*
 * Blinks by two timed methods that schedule each other: start() fetches the renderer and sets off
 * one(), after which one() and two() alternate for as long as the calls are delivered.
 */
#include "menu/changetextureColor.h"

#include "platform/graphics/MeshRenderer.h"

namespace fg {

FG_REFLECT(changetextureColor, b) {
    b.op("one", &changetextureColor::one);
    b.op("two", &changetextureColor::two);
}

void changetextureColor::start() {
    fetchRenderer();
    invoke("one", kFirstDelay);
}

void changetextureColor::applyTexture(int k) {
    // The object's own copy: other objects with the same material keep theirs.
    std::shared_ptr<Texture2D> tex = textureAt(k);
    MeshRenderer* r = renderer.get();
    Material* m = r ? r->material() : nullptr;
    // A missing texture or renderer skips this change only; the caller still schedules the next
    // one.
    if (tex && m) {
        m->setTexture("_MainTex", std::move(tex));
    }
}

void changetextureColor::one() {
    applyTexture(0);
    invoke("two", kPeriod);
}

void changetextureColor::two() {
    applyTexture(1);
    invoke("one", kPeriod);
}

}  // namespace fg
