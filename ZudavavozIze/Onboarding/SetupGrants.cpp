#include "ZudavavozIze/Onboarding/SetupGrants.h"

namespace quillotte {

PermissionState SetupGrantsState::grantState(OnboardingStep step) const {
    switch (step) {
    case OnboardingStep::microphone: return microphone;
    case OnboardingStep::inputMonitoring: return inputMonitoring;
    case OnboardingStep::accessibility: return accessibility;
    default: return PermissionState::notDetermined;
    }
}

} // namespace quillotte
