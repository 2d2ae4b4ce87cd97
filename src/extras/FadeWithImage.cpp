/*
 * Copies the source image's alpha to the texts and images on its own object, on enabling and in
 * each lateUpdate.
 */
#include "extras/FadeWithImage.h"

#include "platform/ui/Ui.h"

namespace fg {

FG_REFLECT(FadeWithImage, b) {
    b.field("source", &FadeWithImage::source);
}

void FadeWithImage::onEnable() {
    follow();
}

void FadeWithImage::lateUpdate() {
    follow();
}

void FadeWithImage::follow() {
    const Image* from = source.get();
    const float alpha = from && from->enabled() ? from->color.a : 0;
    // Only alpha is written, so each component keeps its own colour.
    for (Text* t : gameObject()->getComponents<Text>()) {
        t->color.a = alpha;
    }
    for (Image* im : gameObject()->getComponents<Image>()) {
        im->color.a = alpha;
    }
}

}  // namespace fg
