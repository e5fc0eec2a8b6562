/*
 * Translates platform errors and engine states into CleanupFailure values. mapSessionError unpacks
 * a session error and hands its content to mapGenerationError or mapLanguageModelError, while
 * mapAvailability stands apart and works on an engine's state. Reasons with a case of their own in
 * CleanupFailure use it; the rest go through code(), which stores the name of the reason as text.
 */
#include "DictationCleanup/ModelCleanup/CleanupFailureMapping.h"

#include "DictationCleanup/ModelCleanup/CleanupFailureCode.h"

namespace quillotte {
namespace {

// For example, code(CleanupFailureCode::cancelled) gives CleanupFailure::other("cancelled").
CleanupFailure code(CleanupFailureCode c) { return CleanupFailure::other(std::string(rawValue(c))); }

} // namespace

CleanupFailure CleanupFailureMapping::mapGenerationError(platform::GenerationError error) {
    using G = platform::GenerationError;
    using C = CleanupFailureCode;
    switch (error) {
    case G::exceededContextWindowSize:
        return CleanupFailure::contextWindowExceeded();
    case G::assetsUnavailable:
        return code(C::assetsUnavailable);
    case G::guardrailViolation:
        return CleanupFailure::guardrailViolation();
    case G::unsupportedGuide:
        return code(C::unsupportedGuide);
    case G::unsupportedLanguageOrLocale:
        return code(C::unsupportedLanguageOrLocale);
    case G::decodingFailure:
        return code(C::decodingFailure);
    case G::rateLimited:
        return CleanupFailure::rateLimited();
    case G::concurrentRequests:
        return code(C::concurrentRequests);
    // A refusal reported by the model is given the same failure as a refusal found by the
    // post-checks, so callers handle one case.
    case G::refusal:
        return CleanupFailure::postCheckRejected(PostCheckRejection::refusal);
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // out a new one. Until it is handled, it ends in the return below.
    case G::other:
        break;
    }
    return code(C::unknownGenerationError);
}

CleanupFailure CleanupFailureMapping::mapLanguageModelError(platform::LanguageModelError error) {
    using L = platform::LanguageModelError;
    using C = CleanupFailureCode;
    switch (error) {
    case L::contextSizeExceeded:
        return CleanupFailure::contextWindowExceeded();
    case L::rateLimited:
        return CleanupFailure::rateLimited();
    case L::guardrailViolation:
        return CleanupFailure::guardrailViolation();
    case L::refusal:
        return CleanupFailure::postCheckRejected(PostCheckRejection::refusal);
    case L::unsupportedCapability:
        return code(C::unsupportedCapability);
    case L::unsupportedTranscriptContent:
        return code(C::unsupportedTranscriptContent);
    // The two error kinds name this differently, but both arrive at the same code, as they do for
    // the language, rate limit, guardrail and context size errors.
    case L::unsupportedGenerationGuide:
        return code(C::unsupportedGuide);
    case L::unsupportedLanguageOrLocale:
        return code(C::unsupportedLanguageOrLocale);
    case L::timeout:
        return CleanupFailure::timedOut();
    case L::other:
        break;
    }
    return code(C::unknownGenerationError);
}

// An empty result means the engine is available, not that the state was unknown.
std::optional<CleanupFailure> CleanupFailureMapping::mapAvailability(const CleanupEngineAvailability& availability) {
    using A = CleanupEngineAvailability;
    using C = CleanupFailureCode;
    if (availability.is<A::Available>()) return std::nullopt;
    if (availability.is<A::AppleIntelligenceOff>()) return code(C::appleIntelligenceNotEnabled);
    if (availability.is<A::DeviceNotEligible>()) return code(C::deviceNotEligible);
    if (availability.is<A::ModelNotReady>()) return code(C::modelNotReady);
    if (availability.is<A::ServerNotRunning>()) return code(C::serverNotRunning);
    // Any state not tested above lands here, so a new one is reported as a general failure rather
    // than as available.
    return CleanupFailure::engineUnavailable();
}

CleanupFailure CleanupFailureMapping::mapSessionError(const platform::LanguageModelSessionError& error,
                                                      const ErrorMapping& mapUnknownError) {
    using E = platform::LanguageModelSessionError;
    if (const auto* generation = error.getIf<E::Generation>()) return mapGenerationError(generation->error);
    if (error.getIf<E::Cancelled>()) return code(CleanupFailureCode::cancelled);
    // No operating-system version gates the model errors here: the model behind the session reports them on any system.
    if (const auto* model = error.getIf<E::Model>()) return mapLanguageModelError(model->error);
    // The test is needed because calling an empty std::function throws. The callback gets the
    // whole session error and has the last word on it.
    if (mapUnknownError) return mapUnknownError(error);
    return code(CleanupFailureCode::unknownGenerationError);
}

} // namespace quillotte
