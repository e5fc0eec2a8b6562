/*
 * Replaces device names with their kind on three row types, using one shared loop and one counter.
 * The changes gather in the context and are saved together at the end, so a failed fetch returns
 * before anything is saved by this call.
 */
#include "DictationData/Personalization/PersonalDeviceNameRelabelling.h"

#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/DeviceKind.h"
#include "DictationData/Models/LearnedRule.h"
#include "DictationData/Models/SpeakerProfile.h"
#include "DictationData/Models/SyncedSettings.h"

namespace quillotte {

tl::expected<std::int64_t, AnyError> PersonalDeviceNameRelabelling::apply(ModelContext& context) {
    std::int64_t changed = 0;
    // Generic in both rows and field, because each model type has its own field descriptor.
    auto relabel = [&](auto& rows, auto field) {
        for (const auto& row : rows) {
            const std::string name = row->get(field);
            const std::string kind = kindName(name);
            // A name that already equals its kind is neither written nor counted, so a store
            // holding only such names is not saved.
            if (kind == name) continue;
            row->set(field, kind);
            ++changed;
        }
    };
    auto rules = context.fetch<LearnedRule>();
    if (!rules) return tl::unexpected(AnyError(rules.error()));
    relabel(*rules, LearnedRule::sourceDeviceName);
    auto profiles = context.fetch<SpeakerProfile>();
    if (!profiles) return tl::unexpected(AnyError(profiles.error()));
    relabel(*profiles, SpeakerProfile::sourceDeviceName);
    auto settings = context.fetch<SyncedSettings>();
    if (!settings) return tl::unexpected(AnyError(settings.error()));
    relabel(*settings, SyncedSettings::sourceDeviceName);
    if (changed > 0)
        if (auto saved = context.save(); !saved) return tl::unexpected(AnyError(saved.error()));
    return changed;
}

} // namespace quillotte
