#pragma once
// An event of an outside service, shaped like the ones real SDKs raise: listeners are added
// and never removed, and the service raises the event at a frame boundary.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace fg {

template <class... Args>
class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;

    /// Adds a listener; it runs on every later raise of the event.
    void add(Handler handler) {
        if (handler) {
            handlers_.push_back(std::make_shared<Handler>(std::move(handler)));
        }
    }
    size_t listenerCount() const { return handlers_.size(); }

    /// Runs every listener in the order they were added. Listeners added while the event
    /// runs wait for the next raise, and a listener may destroy the object owning the event.
    void raise(const Args&... args) const {
        const auto snapshot = handlers_;
        for (const auto& h : snapshot) {
            (*h)(args...);
        }
    }
    /// Runs only listener `index` (a service handing something to a late subscriber).
    void raiseTo(size_t index, const Args&... args) const {
        if (index < handlers_.size()) {
            const auto h = handlers_[index];
            (*h)(args...);
        }
    }

private:
    std::vector<std::shared_ptr<Handler>> handlers_;
};

}  // namespace fg
