/*
 * Supplies one shared blank snapshot and gathers the user's own clean-up rules for a writing kind,
 * looked up by subject name.
 */
#include "ZudavavozIze/Session/PersonalizationSnapshot.h"

namespace quillotte {

const PersonalizationSnapshot& PersonalizationSnapshot::empty() {
    static const PersonalizationSnapshot snapshot;
    return snapshot;
}

std::vector<std::string> PersonalizationSnapshot::ownRules(std::optional<AppCategory> category) const {
    std::vector<std::string> rules;
    auto append = [&](const std::string& subject) {
        auto found = ownRulesBySubject.find(subject);
        // A subject with no stored rules adds nothing; find() leaves the map unchanged, as this
        // const method requires.
        if (found != ownRulesBySubject.end()) rules.insert(rules.end(), found->second.begin(), found->second.end());
    };
    append("normalRules");
    if (category) append(std::string(caseName(*category)));
    return rules;
}

} // namespace quillotte
