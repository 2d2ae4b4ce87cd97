// The tractor's and the harvester's wheel-collider drive.

#include <gtest/gtest.h>

#include <cstdio>

#include "vehicle/TractorControlFLAT.h"
#include "VehicleRig.h"

using namespace fg;
using namespace fg::test;

TEST(Explore, Drive) {
    Engine engine;
    engine.log().setQuiet(true);
    Scene& s = engine.activeScene();
    buildGround(s);
    TractorControlFLAT* ctl = nullptr;
    VehicleRig rig = buildVehicle(s, {}, [&](VehicleRig& r) {
        ctl = r.root->addComponent<TractorControlFLAT>();
        ctl->WheelFL = r.wheels[0];
        ctl->WheelFR = r.wheels[1];
        ctl->WheelRL = r.wheels[2];
        ctl->WheelRR = r.wheels[3];
    });
    for (int i = 0; i < 600; ++i) {
        if (i == 60) ctl->onRace();
        if (i == 300) ctl->onLeave();
        if (i == 400) ctl->onBreak();
        engine.runFrame(kFrame);
        if (i % 20 == 0)
            std::printf("%d y=%.3f z=%.3f v=%.3f rpm=%.2f fig=%.0f brake=%.1f motor=%.1f\n", i,
                        rig.root->transform().position().y, rig.root->transform().position().z,
                        rig.forwardSpeed(), rig.wheels[2]->rpm(), ctl->currentSpeed,
                        rig.wheels[2]->brakeTorque, rig.wheels[2]->motorTorque);
    }
}
