#pragma once

#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Priority.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationUI/Personalization/PersonalizationService.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// The editable copy of a snippet behind the editor sheet.
struct SnippetDraft {
    // None for a snippet not stored yet.
    std::optional<Uuid> id;
    std::string trigger;
    std::string expansion;
    bool isEnabled = true;

    explicit SnippetDraft(std::optional<Uuid> id = std::nullopt) : id(id) {}
    static SnippetDraft fromEntry(const SnippetEntry& entry);
    friend bool operator==(const SnippetDraft& a, const SnippetDraft& b);
};

// The texts shown under the trigger and expansion fields.
struct SnippetDraftProblems {
    std::optional<std::string> trigger;
    std::optional<std::string> expansion;

    bool isEmpty() const { return !trigger && !expansion; }
    friend bool operator==(const SnippetDraftProblems&, const SnippetDraftProblems&) = default;
};

// What the placeholder tokens of an expansion stand for.
struct SnippetPlaceholderHelp {
    struct Item {
        std::string token;
        std::string explanation;
        const std::string& id() const { return token; }
        friend bool operator==(const Item& a, const Item& b);
    };
    static const std::vector<Item>& items();
};

// The state and the rules of the snippets pane and its editor sheet,
// without a display. Reaches storage only through the service; after a
// change the snippets are loaded again.
//
// Main executor only. Its operations hold the model while they run.
class SnippetsPaneModel final : public std::enable_shared_from_this<SnippetsPaneModel> {
public:
    static constexpr std::size_t triggerLimit = 60;
    static constexpr std::size_t expansionLimit = 4000;

    static std::shared_ptr<SnippetsPaneModel> make(std::shared_ptr<PersonalizationService> service, Executor& main);

    Observable<std::vector<SnippetEntry>> entries;
    Observable<bool> isLoading{false};
    Observable<std::vector<std::string>> dictionaryTerms;
    Observable<std::string> searchText;
    Observable<std::optional<SnippetDraft>> draft;
    Observable<SnippetDraftProblems> draftProblems;
    Observable<std::optional<std::string>> notice;

    PersonalizationService& service() const { return *service_; }
    void start(Task<void> operation, Priority priority = Priority::inherit);

    Task<void> load();
    // Matching the search by trigger only; more uses first, then by trigger.
    std::vector<SnippetEntry> visibleEntries() const;
    void startNew();
    void edit(const SnippetEntry& entry);
    void cancelDraft();
    SnippetDraftProblems validateDraft();
    Task<void> saveDraft();
    Task<void> setEnabled(bool enabled, SnippetEntry entry);
    // Removes one snippet; named so because `delete` is a C++ keyword. An
    // open draft of that snippet stays open.
    Task<void> remove(Uuid id);

    Task<void> importFile(std::string text, bool isJSON);
    void importUnreadable();
    std::string exportPlainText() const;
    std::string exportJSON() const;
    static std::string importSummary(std::int64_t added, std::int64_t skipped);

    static constexpr const char* notUtf8Notice =
        "That file is not UTF-8 text, so nothing was imported. Save it as UTF-8 and try again.";

private:
    SnippetsPaneModel(std::shared_ptr<PersonalizationService> service, Executor& main)
        : service_(std::move(service)), main_(main) {}
    Task<void> reloadSnippets();

    std::shared_ptr<PersonalizationService> service_;
    Executor& main_;
};

} // namespace quillotte
