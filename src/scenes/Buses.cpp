#include "scenes/Buses.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshBuilder.h"
#include "platform/graphics/MeshRenderer.h"
#include "scenes/FarmMachines.h"
#include "scenes/Props.h"
#include "scenes/TractorModel.h"

namespace fg::scenes {

namespace {

constexpr BusLook kBuses[kBusCount] = {
    {"TOWN BUS", {0.95f, 0.75f, 0.1f, 1}, {2.5f, 2.2f, 8.0f}, false},
    {"DOUBLE DECKER", {0.8f, 0.12f, 0.1f, 1}, {2.5f, 2.2f, 8.5f}, true},
    {"COACH", {0.15f, 0.35f, 0.8f, 1}, {2.5f, 2.2f, 10.0f}, false},
    {"MINIBUS", {0.2f, 0.62f, 0.3f, 1}, {2.2f, 2.0f, 6.0f}, false},
    {"EXPRESS", {0.85f, 0.86f, 0.9f, 1}, {2.5f, 2.2f, 11.0f}, false},
};

/// The bus round the origin of its stand, facing +z: a rounded body with a band of windows
/// between pillars, the windscreen, a pair of glazed doors (two on the longer buses), arches
/// over the wheels, bumpers, lamps, a lit destination sign and seats seen through the glass.
std::shared_ptr<Mesh> busMesh(const BusLook& b, float clearance) {
    MeshBuilder m;
    const float w = b.size.x, h = b.size.y, l = b.size.z;
    const float hw = w * 0.5f, hl = l * 0.5f;
    const float base = clearance;
    auto windows = [&](float bottom, float top, float zFrom, float zTo) {
        const float band = top - bottom;
        const float mid = (bottom + top) * 0.5f;
        for (float side : {-1.0f, 1.0f}) {
            m.slot(kGlassSlot)
                .box({side * (hw + 0.005f), mid, (zFrom + zTo) * 0.5f}, {0.03f, band, zTo - zFrom});
            const int panes = std::max(2, static_cast<int>(std::lround((zTo - zFrom) / 1.3f)));
            for (int i = 0; i <= panes; ++i) {
                const float z =
                    zFrom + (zTo - zFrom) * static_cast<float>(i) / static_cast<float>(panes);
                m.slot(kDarkSlot).box({side * (hw + 0.02f), mid, z}, {0.04f, band + 0.06f, 0.1f});
            }
            m.slot(kDarkSlot).box({side * (hw + 0.02f), bottom, (zFrom + zTo) * 0.5f},
                                  {0.04f, 0.06f, zTo - zFrom});
        }
    };
    m.slot(kPaintSlot).bevelBox({0, base + h * 0.5f, 0}, b.size, 0.16f);
    windows(base + h * 0.5f, base + h * 0.88f, -hl + 0.5f, hl - 1.4f);
    // The stripe along the flanks, the windscreen and the back window.
    m.slot(kTrimSlot).box({0, base + h * 0.3f, 0}, {w + 0.02f, 0.16f, l - 0.3f});
    m.slot(kGlassSlot).box({0, base + h * 0.62f, hl + 0.005f}, {w * 0.86f, h * 0.56f, 0.03f});
    m.slot(kDarkSlot).box({0, base + h * 0.62f, hl + 0.01f}, {0.06f, h * 0.56f, 0.03f});
    m.slot(kGlassSlot).box({0, base + h * 0.7f, -hl - 0.005f}, {w * 0.7f, h * 0.3f, 0.03f});
    m.slot(kBeaconSlot).box({0, base + h - 0.2f, hl + 0.02f}, {w * 0.6f, 0.24f, 0.04f});
    // The doors on the right: glazed leaves in a dark frame.
    std::vector<float> doors{hl - 1.0f};
    if (l >= 8) {
        doors.push_back(-0.4f);
    }
    for (float z : doors) {
        m.slot(kDarkSlot).box({hw + 0.02f, base + h * 0.46f, z}, {0.04f, h * 0.86f, 1.2f});
        for (float dz : {-0.28f, 0.28f}) {
            m.slot(kGlassSlot).box({hw + 0.04f, base + h * 0.5f, z + dz}, {0.02f, h * 0.7f, 0.48f});
        }
        m.slot(kSteelSlot).box({hw + 0.05f, base + h * 0.5f, z}, {0.02f, h * 0.5f, 0.03f});
    }
    // Arches over the wheels, bumpers, lamps and mirrors.
    for (float z : {l * 0.32f, -l * 0.32f}) {
        std::vector<Vec2> arch;
        for (int i = 0; i <= 10; ++i) {
            const float a = kPi * static_cast<float>(i) / 10;
            arch.push_back({z + 0.68f * std::cos(a), 0.5f + 0.68f * std::sin(a) * 0.9f});
        }
        m.slot(kDarkSlot).extrude(arch, w + 0.03f);
    }
    for (float z : {hl + 0.06f, -hl - 0.06f}) {
        m.slot(kDarkSlot).bevelBox({0, base + 0.18f, z}, {w + 0.04f, 0.3f, 0.16f}, 0.04f);
    }
    for (float side : {-1.0f, 1.0f}) {
        m.slot(kLampSlot).box({side * w * 0.36f, base + 0.45f, hl + 0.02f}, {0.4f, 0.18f, 0.04f});
        m.slot(kTailSlot).box({side * w * 0.4f, base + 0.55f, -hl - 0.02f}, {0.22f, 0.35f, 0.04f});
        m.slot(kDarkSlot).box({side * (hw + 0.25f), base + h * 0.75f, hl - 0.1f},
                              {0.5f, 0.04f, 0.04f});
        m.slot(kDarkSlot).box({side * (hw + 0.48f), base + h * 0.62f, hl - 0.1f},
                              {0.05f, 0.35f, 0.16f});
    }
    // Seats behind the glass.
    for (float z = -hl + 1.0f; z < hl - 1.8f; z += 0.9f) {
        for (float side : {-1.0f, 1.0f}) {
            m.slot(kSeatSlot).box({side * (hw - 0.45f), base + h * 0.45f, z}, {0.75f, 0.9f, 0.12f});
        }
    }
    if (b.doubleDeck) {
        const float up = base + h;
        m.slot(kPaintSlot).bevelBox({0, up + 0.95f, -0.1f}, {w, 1.9f, l - 0.2f}, 0.2f);
        windows(up + 0.55f, up + 1.5f, -hl + 0.4f, hl - 0.6f);
        m.slot(kGlassSlot).box({0, up + 1.0f, hl - 0.2f + 0.005f}, {w * 0.86f, 0.9f, 0.03f});
        m.slot(kTrimSlot).box({0, up + 0.05f, -0.1f}, {w + 0.02f, 0.12f, l - 0.25f});
    } else {
        m.slot(kTrimSlot).bevelBox({0, base + h + 0.14f, -hl * 0.3f}, {w * 0.55f, 0.28f, 1.8f},
                                   0.06f);
    }
    return m.build(b.name);
}

}  // namespace

const BusLook& busLook(int bus) {
    return kBuses[bus >= 0 && bus < kBusCount ? bus : 0];
}

std::vector<std::shared_ptr<Material>> busMaterials(int bus) {
    const BusLook& b = busLook(bus);
    return machineMaterials(b.body, Color(b.body.r * 0.5f, b.body.g * 0.5f, b.body.b * 0.5f, 1));
}

std::shared_ptr<Mesh> busTyreMesh(float radius) {
    MeshBuilder m;
    addTractorTyre(m, radius, 0.32f, false, 0);
    return m.build("bus tyre");
}

GameObject* buildBusModel(Scene& s, GameObject* parent, int bus, bool wheels) {
    const BusLook& b = busLook(bus);
    World& w = s.world();
    GameObject* m = s.createObject("BusModel", parent);
    const float clearance = 0.45f;
    auto mats = busMaterials(bus);
    m->addComponent<MeshRenderer>(
         w.keep<Mesh>("bus " + std::to_string(bus), [&] { return busMesh(b, clearance); }), nullptr)
        ->setSharedMaterials(mats);
    if (wheels) {
        auto tyre = w.keep<Mesh>("bus tyre 0.5", [] { return busTyreMesh(0.5f); });
        for (float z : {b.size.z * 0.32f, -b.size.z * 0.32f}) {
            for (float side : {-1.0f, 1.0f}) {
                GameObject* t = s.createObject("Wheel", m);
                t->transform().setLocalPosition({side * (b.size.x * 0.5f - 0.2f), 0.5f, z});
                t->addComponent<MeshRenderer>(tyre, nullptr)->setSharedMaterials(mats);
            }
        }
    }
    return m;
}

}  // namespace fg::scenes
