#pragma once

#include "DictationUI/History/HistoryDetailView.h"
#include "DictationUI/History/HistoryListView.h"
#include "DictationUI/History/HistorySplitState.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QVariantAnimation;

#include <cstddef>
#include <functional>
#include <string>

class QMessageBox;
class QStackedWidget;
class QToolButton;

namespace quillotte {

class HistorySearchRow;
class TextBlock;
class EditorialEmptyState;

// The History page: the list column (heading, search, day list) beside the
// detail of the selected dictation, or the first-run page while nothing is
// stored; the "Export or delete" menu; the confirmations for deleting one
// dictation or all of them and the alert of a failure. Shows the state it
// is given; every action goes out. Main thread.
class HistorySplitView final : public QWidget, public EnvironmentAware {
public:
    static constexpr int listColumnWidth = 320;

    struct Actions {
        std::function<void(const std::string&)> setQuery;
        HistoryListView::Actions list;
        HistoryDetailView::Actions detail;
        std::function<void(std::size_t format)> exportAs;
        std::function<void()> requestDeleteAll;
        std::function<void()> confirmDeleteAll;
        std::function<void()> dismissDeleteAll;
        // The identifier the confirmation was shown for, taken when "Delete" is chosen.
        std::function<void(const std::string& id)> confirmDeleteOne;
        std::function<void()> dismissDeleteOne;
        std::function<void()> dismissMessage;
    };

    explicit HistorySplitView(Actions actions, QWidget* parent = nullptr);
    ~HistorySplitView() override;

    void setState(HistorySplitState state);
    const HistorySplitState& state() const { return state_; }
    void setEnvironment(const ViewEnvironment& environment) override;

    HistoryListView* list() const { return list_; }
    HistoryDetailView* detail() const { return detail_; }
    // While another selection's content takes the detail column's place:
    // the replaced content, fading out over the new one fading in.
    QLabel* replacedDetailForTesting() const { return replaced_; }
    double detailOpacityForTesting() const;
    void seekDetailFadeForTesting(double seconds);
    HistorySearchRow* search() const { return search_; }
    QToolButton* menuButton() const { return menuButton_; }
    QMessageBox* openAlert() const { return alert_; }
    bool showsFirstRun() const;

protected:
    // One ground under the column's heading, its search and its list, in
    // the main window and in a window of its own alike.
    void paintEvent(QPaintEvent* event) override;

private:
    void showAlerts();
    void tintMenuSymbol();
    void openAlert(const QString& title, const QString& text, const QString& accept, const QString& reject,
                   bool destructive, std::function<void()> onAccept, std::function<void()> onDismiss);

    Actions actions_;
    HistorySplitState state_;
    ViewEnvironment environment_;
    QStackedWidget* stack_;
    QWidget* firstRun_;
    EditorialEmptyState* firstRunText_;
    QWidget* columnHeading_ = nullptr;
    TextBlock* countLine_;
    HistorySearchRow* search_;
    HistoryListView* list_;
    EditorialEmptyState* noMatch_;
    QStackedWidget* detailStack_;
    HistoryDetailView* detail_;
    // The identifier whose content the detail column shows; none for the
    // "Pick a dictation." page.
    std::optional<std::string> shownDetail_;
    QLabel* replaced_ = nullptr;
    QGraphicsOpacityEffect* replacedOpacity_ = nullptr;
    QGraphicsOpacityEffect* detailOpacity_ = nullptr;
    QVariantAnimation* detailFade_ = nullptr;
    void fadeDetail();
    QToolButton* menuButton_;
    QMessageBox* alert_ = nullptr;
    // Which alert is up: "all", "one:<id>" or "message".
    std::string alertKind_;
};

} // namespace quillotte
