#pragma once

#include "DictationCore/Apps/AppCatalog.h"
#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/WallClock.h"
#include "DictationData/Records/AppStyleOverrideRecord.h"
#include "DictationUI/Settings/AppToneListContent.h"

#include <memory>
#include <string>
#include <vector>

namespace quillotte {

class PersonalizationStore;

// The applications that have a writing tone of their own, as the Clean-up
// pane lists them. Every change goes to the personalization store first and
// shows after the reload that ends it; the rows' never-type-into flag is kept
// as stored. Without a store nothing is saved and the list stays empty.
// Owned by its Clean-up pane; touch only on the main executor. The change
// tasks hold the editor weakly and run to their end when it has gone.
class AppStyleOverrideEditor final {
public:
    using Weak = std::weak_ptr<AppStyleOverrideEditor>;

    explicit AppStyleOverrideEditor(const WallClock& clock) : clock_(clock) {}

    // Only rows with a tone, by application id in code-point order.
    Observable<std::vector<AppStyleOverrideRecord>> rows{{}};
    std::shared_ptr<PersonalizationStore> store;
    // The ids of the applications installed on this desktop: the
    // catalogue's Linux rows for them are offered beside its macOS rows.
    std::vector<std::string> installedApplications;

    // Refreshes the rows from the store; a failed read empties them.
    static Task<void> load(Weak editor);
    // Gives one application a tone, then reloads. When the stored rows
    // cannot be read, nothing is written: the write could not keep the
    // application's never-type-into flag.
    static Task<void> setTone(Weak editor, std::shared_ptr<PersonalizationStore> store, std::string bundleIdentifier,
                              AppCategory tone);
    // Takes one application's tone away (its row stays), then reloads. A row
    // that blocks insertion stays in force.
    static Task<void> remove(Weak editor, std::shared_ptr<PersonalizationStore> store, AppStyleOverrideRecord record);

    // The catalogue applications without a row, by display name: every
    // macOS row, and the Linux rows of the installed applications under the
    // id this desktop knows each by, once.
    std::vector<AppCatalog::Entry> addableApps() const;
    // What the section draws, names and tones in words.
    AppToneListContent content() const;

private:
    // The editor's clock, or the system's once the editor has gone.
    static Date nowFor(const Weak& weak);
    const WallClock& clock_;
};

} // namespace quillotte
