/*
 * Makes the whisper facility on the first supports() or createPipeline() call that can load the
 * runtimes, keeps it and forwards to it.
 */
#include "Platform/Modules/DeferredWhisperFacility.h"

namespace quillotte::platform {

DeferredWhisperFacility::DeferredWhisperFacility(std::shared_ptr<ModelRuntimes> runtimes,
                                                 WhisperCppFacility::Options options)
    : runtimes_(std::move(runtimes)), options_(options) {}

tl::expected<std::shared_ptr<WhisperFacility>, WhisperFailure> DeferredWhisperFacility::facility() const {
    std::lock_guard lock(mutex_);
    // The const supports() may be the call that creates the facility, hence the mutable field; the
    // lock makes concurrent callers share one.
    if (facility_) return facility_;
    auto entry = runtimes_->entry();
    // The entry's error text becomes the failure detail. Nothing is stored, so a later call asks
    // again.
    if (!entry) return tl::unexpected(WhisperFailure{WhisperError::runtimeUnavailable, entry.error()});
    facility_ = (*entry)->whisperFacility(options_);
    return facility_;
}

bool DeferredWhisperFacility::supports(WhisperComputeUnits units) const {
    auto made = facility();
    return made && (*made)->supports(units);
}

tl::expected<std::shared_ptr<WhisperPipeline>, WhisperFailure>
DeferredWhisperFacility::createPipeline(const WhisperPipelineConfiguration& configuration) {
    auto made = facility();
    if (!made) return tl::unexpected(made.error());
    return (*made)->createPipeline(configuration);
}

} // namespace quillotte::platform
