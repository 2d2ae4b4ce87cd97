#pragma once
// The process-wide state of the ads (the facade singleton and the once-per-process start-up
// flag), registered with the automation's static fields so that a test or a restart can put
// it back as it is when the process starts.

namespace fg {

/// Registers the ads' static fields; call it before the first frame.
void registerAdsStatics();

}  // namespace fg
