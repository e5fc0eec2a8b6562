#pragma once

#include "DictationCore/Concurrency/Observable.h"
#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Personalization/PersonalizationExportDocument.h"

#include <QString>

#include <functional>
#include <string>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace quillotte {

class EditorialPage;
class PaneSection;

// What the dictionary and the snippets panes do alike each time they draw
// their page, first and anew for every environment they are handed: the
// page in place of the one before, the search bar above the list, which
// keeps what the user searched for, and the import and export buttons.
// A member of the pane, which owns the pages. Main thread.
class PanePageRebuild final {
public:
    // Lays `pane` out for one page, at its edges.
    explicit PanePageRebuild(QWidget* pane);

    // An empty page on the pane. The page before leaves the pane at once,
    // so that what is handed the environment next is the new page, and is
    // deleted once the event that brought the change is done.
    EditorialPage* replacePage();

    // The search field with `prompt` and `add` beside it, above `section`'s
    // rows. The field shows what `searchText` holds and writes to it what
    // the user types.
    QLineEdit* addSearchBar(PaneSection* section, const QString& prompt, QAbstractButton* add,
                            Observable<std::string>& searchText, const ViewEnvironment& environment);

    // "Import…", "Export CSV…" and "Export JSON…" above `files`' rows, in
    // the interface role.
    void addFileButtons(PaneSection* files, std::function<void()> import,
                        std::function<void(PersonalizationFileFormat)> exportAs, const ViewEnvironment& environment);

private:
    QWidget* pane_;
    QWidget* page_ = nullptr;
};

} // namespace quillotte
