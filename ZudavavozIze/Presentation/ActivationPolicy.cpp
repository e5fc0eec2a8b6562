/*
 * Derives the policy from the two public facts and tells the backend only when it differs from the
 * one in force. Changing a fact directly has no effect until update() runs.
 */
#include "ZudavavozIze/Presentation/ActivationPolicy.h"

#include "Platform/Log/Logger.h"

namespace quillotte {

namespace {

ActivationPolicy::Backend& backend() {
    static ActivationPolicy::Backend instance;
    return instance;
}

ActivationPolicy::Policy& policy() {
    static ActivationPolicy::Policy current = ActivationPolicy::Policy::accessory;
    return current;
}

const platform::Logger& log() {
    static const platform::Logger logger{"ActivationPolicy"};
    return logger;
}

} // namespace

std::int64_t ActivationPolicy::openWindowCount = 0;
bool ActivationPolicy::presentsInMenuBar = false;

void ActivationPolicy::setBackend(Backend b) { backend() = std::move(b); }

ActivationPolicy::Policy ActivationPolicy::current() { return policy(); }

void ActivationPolicy::update() {
    const Policy want = wanted();
    // The count marked public: the platform's log shows numbers openly, ours hides every unmarked argument.
    log().info("activation policy %{public}s, open windows %{public}ld",
               want == Policy::accessory ? "accessory" : "regular", static_cast<long>(openWindowCount));
    // With both facts at their defaults the first call wants regular while accessory is in force,
    // so it applies and activates; a second call stops here.
    if (want == policy()) return;
    // Stored before the backend runs, so a hook that reads current() sees the new policy and a
    // nested update() ends at the comparison.
    policy() = want;
    if (backend().apply) backend().apply(want);
    if (want == Policy::regular && backend().activate) backend().activate();
}

void ActivationPolicy::resetForTesting() {
    openWindowCount = 0;
    presentsInMenuBar = false;
    policy() = Policy::accessory;
    backend() = {};
}

} // namespace quillotte
