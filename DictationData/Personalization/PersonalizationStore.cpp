#include "DictationData/Personalization/PersonalizationStore.h"

#include "DictationData/Models/CustomKind.h"
#include "DictationData/Models/DeviceKind.h"
#include "DictationData/Models/DictionaryTerm.h"
#include "DictationData/Models/LearnedRule.h"
#include "DictationData/Models/LearnedRuleExample.h"
#include "DictationData/Models/Snippet.h"
#include "DictationData/Models/SpeakerProfile.h"
#include "DictationData/Models/SyncedSettings.h"
#include "DictationData/Store/SchemaLimits.h"

#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

namespace quillotte {

PersonalizationStore::PersonalizationStore(std::shared_ptr<ModelContainer> container, SerialExecutor& executor,
                                           const WallClock& clock)
    : ModelActor(std::move(container), executor), clock_(clock) {}

PersonalizationStore::~PersonalizationStore() = default;

Date PersonalizationStore::now() const {
    return Date::fromUnixSeconds(std::chrono::duration<double>(clock_.now().time_since_epoch()).count());
}

tl::expected<ModelContext*, AnyError> PersonalizationStore::workingContext() {
    auto made = context();
    if (!made) return tl::unexpected(AnyError(made.error()));
    return *made;
}

// --- Lookups ---

namespace {

template <class M>
tl::expected<std::shared_ptr<M>, AnyError> firstWithIdentifier(ModelContext& context, const Uuid& id) {
    FetchDescriptor<M> descriptor;
    descriptor.predicate = M::identifier == id;
    descriptor.fetchLimit = 1;
    auto rows = context.fetch(descriptor);
    if (!rows) return tl::unexpected(AnyError(rows.error()));
    if (rows->empty()) return std::shared_ptr<M>();
    return rows->front();
}

} // namespace

tl::expected<TriggerNamespace::Existing, AnyError> PersonalizationStore::clashingEntry(ModelContext& context) {
    auto terms = context.fetch<DictionaryTerm>();
    if (!terms) return tl::unexpected(AnyError(terms.error()));
    auto snippets = context.fetch<Snippet>();
    if (!snippets) return tl::unexpected(AnyError(snippets.error()));
    TriggerNamespace::Existing existing;
    for (const auto& t : *terms) existing.terms.push_back(t->get(DictionaryTerm::term));
    for (const auto& s : *snippets) existing.triggers.push_back(s->get(Snippet::trigger));
    return existing;
}

tl::expected<std::shared_ptr<DictionaryTerm>, AnyError> PersonalizationStore::fetchDictionaryTerm(ModelContext& context,
                                                                                               const Uuid& id) {
    return firstWithIdentifier<DictionaryTerm>(context, id);
}

tl::expected<std::shared_ptr<Snippet>, AnyError> PersonalizationStore::fetchSnippet(ModelContext& context,
                                                                                  const Uuid& id) {
    return firstWithIdentifier<Snippet>(context, id);
}

tl::expected<std::shared_ptr<CustomKind>, AnyError> PersonalizationStore::fetchCustomKind(ModelContext& context,
                                                                                        const Uuid& id) {
    return firstWithIdentifier<CustomKind>(context, id);
}

tl::expected<std::shared_ptr<LearnedRule>, AnyError> PersonalizationStore::fetchLearnedRule(ModelContext& context,
                                                                                          const Uuid& id) {
    return firstWithIdentifier<LearnedRule>(context, id);
}

tl::expected<std::shared_ptr<LearnedRule>, AnyError> PersonalizationStore::matchingLearnedRule(ModelContext& context,
                                                                                             std::string_view before,
                                                                                             std::string_view after) {
    const std::string foldedBefore = WordTokenizer::foldedWords(before);
    const std::string foldedAfter = WordTokenizer::foldedWords(after);
    auto rules = context.fetch<LearnedRule>();
    if (!rules) return tl::unexpected(AnyError(rules.error()));
    for (const auto& rule : *rules) {
        if (WordTokenizer::foldedWords(rule->get(LearnedRule::beforeText)) != foldedBefore) continue;
        if (WordTokenizer::foldedWords(rule->get(LearnedRule::afterText)) == foldedAfter) return rule;
    }
    return std::shared_ptr<LearnedRule>();
}

std::string PersonalizationStore::contextWindow(std::string_view text, bool fromEnd) {
    const std::vector<std::string> words = WordTokenizer::tokenize(text).words;
    const auto keep = static_cast<std::size_t>(SchemaLimits::exampleContextWords);
    std::size_t first = 0, last = words.size();
    if (words.size() > keep) {
        if (fromEnd) first = words.size() - keep;
        else last = keep;
    }
    std::string joined;
    for (std::size_t i = first; i < last; ++i) {
        if (i > first) joined += ' ';
        joined += words[i];
    }
    return joined;
}

void PersonalizationStore::addRuleExample(ModelContext& context, const LearnedRuleCandidate& candidate,
                                          LearnedRule& rule, Date date) {
    const auto examples = rule.get(LearnedRule::examples);
    if (examples && examples->size() >= 2) return;
    auto example = std::make_shared<LearnedRuleExample>(Uuid::random(), date);
    example->set(LearnedRuleExample::beforeSpan, candidate.before);
    example->set(LearnedRuleExample::afterSpan, candidate.after);
    example->set(LearnedRuleExample::leadingContext, contextWindow(candidate.leadingContext, true));
    example->set(LearnedRuleExample::trailingContext, contextWindow(candidate.trailingContext, false));
    context.insert(example);
    // Setting the owner also puts the example in the rule's list.
    example->set(LearnedRuleExample::rule, std::static_pointer_cast<LearnedRule>(rule.shared_from_this()));
}

// --- Device names ---

PersonalizationStore::Result<std::int64_t> PersonalizationStore::relabelDeviceNames() {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    ModelContext& c = **context;
    std::int64_t changed = 0;
    auto relabel = [&](auto& rows, auto field) {
        for (const auto& row : rows) {
            const std::string name = row->get(field);
            const std::string kind = kindName(name);
            if (kind == name) continue;
            row->set(field, kind);
            ++changed;
        }
    };
    auto rules = c.fetch<LearnedRule>();
    if (!rules) co_return tl::unexpected(AnyError(rules.error()));
    relabel(*rules, LearnedRule::sourceDeviceName);
    auto profiles = c.fetch<SpeakerProfile>();
    if (!profiles) {
        c.rollback();
        co_return tl::unexpected(AnyError(profiles.error()));
    }
    relabel(*profiles, SpeakerProfile::sourceDeviceName);
    auto settings = c.fetch<SyncedSettings>();
    if (!settings) {
        c.rollback();
        co_return tl::unexpected(AnyError(settings.error()));
    }
    relabel(*settings, SyncedSettings::sourceDeviceName);
    if (changed > 0)
        if (auto saved = c.save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
    co_return changed;
}

} // namespace quillotte
