#pragma once
// A world without an engine, for tests of the object model alone: it keeps the components
// it is told of and notes every report the objects make.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace fg::test {

class CoreWorld final : public World {
public:
    void registerComponent(Component* c) override {
        components_.push_back(c);
        reports.push_back("register " + c->gameObject()->name());
    }
    void componentEnabledChanged(Component* c) override {
        reports.push_back(std::string(c->enabled() ? "enable " : "disable ") +
                          c->gameObject()->name());
    }
    void activateTree(GameObject* root, bool active) override {
        reports.push_back(std::string(active ? "activate " : "deactivate ") + root->name());
    }

    std::vector<std::string> reports;
};

}  // namespace fg::test
