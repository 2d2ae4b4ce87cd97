#include "scenes/Widgets.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"

namespace fg::ui {

GameObject* canvas(Scene& scene, const std::string& name, int sortOrder) {
    GameObject* o = scene.createObject(name);
    o->addComponent<Canvas>()->sortOrder = sortOrder;
    return o;
}

GameObject* rect(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* o = parent->scene().createObject(name, parent);
    o->addComponent<RectTransform>()->anchorAt(anchor, pos, size);
    return o;
}

GameObject* panel(GameObject* parent, const std::string& name, Color background) {
    GameObject* o = parent->scene().createObject(name, parent);
    o->addComponent<RectTransform>()->stretch();
    if (background.a > 0) {
        auto* img = o->addComponent<Image>();
        img->color = background;
    }
    return o;
}

Image* image(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
             Color color) {
    GameObject* o = rect(parent, name, anchor, pos, size);
    auto* img = o->addComponent<Image>();
    img->color = color;
    return img;
}

Text* label(GameObject* parent, const std::string& name, const std::string& text, Vec2 anchor,
            Vec2 pos, Vec2 size, int fontSize, Color color) {
    GameObject* o = rect(parent, name, anchor, pos, size);
    auto* t = o->addComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    return t;
}

Button* button(GameObject* parent, const std::string& name, const std::string& caption, Vec2 anchor,
               Vec2 pos, Vec2 size, Component* target, const std::string& op, Value arg,
               Color background) {
    GameObject* o = rect(parent, name, anchor, pos, size);
    o->addComponent<Image>()->color = background;
    auto* b = o->addComponent<Button>();
    if (target) {
        b->addBinding(target, op, std::move(arg));
    }
    if (!caption.empty()) {
        GameObject* c = o->scene().createObject("Text", o);
        c->addComponent<RectTransform>()->stretch();
        auto* t = c->addComponent<Text>();
        t->text = caption;
        t->fontSize = static_cast<int>(size.y * 0.45f);
        t->color = Color::white();
    }
    return b;
}

}  // namespace fg::ui
