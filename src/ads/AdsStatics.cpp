/*
 * Hands two pieces of process-wide ads state to the StaticFields registry: the start-up flag as a
 * full entry with getter, setter and reset, and the facade singleton with a reset alone.
 */
#include "ads/AdsStatics.h"

#include "ads/AdsManager.h"
#include "ads/adInitialize.h"
#include "platform/core/StaticFields.h"
#include "platform/core/Value.h"

namespace fg {

void registerAdsStatics() {
    auto& t = StaticFields::instance();
    // Reset to true, the value at process start, even when registered after a start-up.
    t.add(StaticFields::Entry{"adInitialize.initializeOnce",
                              [] { return Value(adInitialize::initializeOnce); },
                              [](const Value& v) {
                                  // A value that does not convert to a bool leaves the flag as it
                                  // was, and the setter returns false.
                                  auto b = toBool(v);
                                  if (b) {
                                      adInitialize::initializeOnce = *b;
                                  }
                                  return b.has_value();
                              },
                              [] { adInitialize::initializeOnce = true; }});
    t.addReset("AdsManager._instance", [] { AdsManager::_instance.reset(); });
}

}  // namespace fg
