/*
 * Supplies the written steps for setting up the cloud schema and the model names of the synced and
 * local configurations. Nothing here touches a cloud schema: the steps are plain text for a person
 * to follow, and the names are read from the store's own model lists, so they follow any change
 * made there.
 */
#include "DictationData/Sync/CloudKitSchemaInitialization.h"

#include "DictationData/Model/SchemaRules.h"
#include "DictationData/Store/DictationStore.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace quillotte {

namespace {
// Sorts copies of the names, so the order of the store's lists doesn't matter. The comparison is
// byte by byte, which puts uppercase letters before lowercase ones, and repeated names are kept.
// The pointers must not be null.
std::vector<std::string> sortedNames(const std::vector<const EntitySchema*>& models) {
    std::vector<std::string> names;
    for (const EntitySchema* model : models) names.emplace_back(model->name);
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

const std::string& CloudKitSchemaInitialization::developerSteps() {
    // Built on the first call and kept from then on, so callers may hold the returned reference.
    static const std::string steps = [] {
        // This build has no App Store, Xcode targets or iCloud sign-in: lines 1 and 3 to 8 name what it has.
        const std::array<std::string, 19> lines{
            "Once, before the first build that offers sync:",
            "",
            "1. Compiled-in entitlements (Platform/Entitlements/Entitlements.cpp): turn on",
            "   CloudKit, add the container " + std::string(SchemaRules::cloudKitContainerIdentifier) + ".",
            "   This build lists none, so sync stays off and nothing below applies",
            "   until a sync backend for this desktop exists and the list names the",
            "   container.",
            "2. Run the app once on a computer signed into the sync account with sync switched",
            "   on. The persistence framework makes the development schema with its first mirrored write.",
            "3. CloudKit Console, the development environment: check every record",
            "   type and field is there, and that the text fields are marked",
            "   encrypted.",
            "4. Deploy Schema Changes to production.",
            "5. After that the schema is additive only. A field cannot be removed, a",
            "   type cannot be deleted, and encryption cannot be added to a field",
            "   that already exists.",
            "",
            "There is no code path in this repository that runs step 4 for you, and",
            "there should not be.",
        };
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The break goes before each line but the first, so 19 lines get 18 breaks and the
            // text doesn't end in one.
            if (i > 0) text += '\n';
            text += lines[i];
        }
        return text;
    }();
    return steps;
}

std::vector<std::string> CloudKitSchemaInitialization::syncedModelNames() {
    return sortedNames(DictationStore::syncedModels());
}

std::vector<std::string> CloudKitSchemaInitialization::localModelNames() {
    return sortedNames(DictationStore::localModels());
}

} // namespace quillotte
