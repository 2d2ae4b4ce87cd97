#pragma once
#include "platform/core/Component.h"

namespace fg {

class Text;

/// The field-cell count shared by the sprayer and the plough: every cell ("CubeCollider")
/// the implement meets is done and taken from the field; at 85 % of the field's 176 cells
/// the completion is scheduled for a following frame, and written once.
class CellCountTask : public Component {
public:
    /// What the sprayer and the plough do differently.
    struct Variant {
        /// Label and signal stand still once the time has run out ("faileddd" = 10).
        bool stopsWhenTimeIsUp = false;
        /// Between the number and "% Done !".
        const char* labelSeparator = "";
    };
    static constexpr int kDonePercent = 85;

    explicit CellCountTask(Variant variant) : variant_(variant) {}

    float count = 0;
    Ref<Text> progressLabel;
    bool signalled = false;     // the completion has been written
    bool signalPending = true;  // the completion is still to be scheduled

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    /// Writes the completion signal once.
    void signalCompletion();

    /// Puts the shared fields and operations into a derived class's table.
    template <class T>
    static void reflectTask(ClassBuilder<T>& b);

private:
    Variant variant_;
};

template <class T>
void CellCountTask::reflectTask(ClassBuilder<T>& b) {
    using C = CellCountTask;
    b.template field<float>("count", &C::count);
    b.template field<Ref<Text>>("tt", &C::progressLabel);
    b.template field<bool>("ads", &C::signalled);
    b.template field<bool>("onetime", &C::signalPending);
    b.op("LoadLevelSpray", &C::signalCompletion);
}

}  // namespace fg
