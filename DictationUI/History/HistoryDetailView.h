#pragma once

#include "DictationUI/History/HistoryDetailState.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QWidget>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

class QTextEdit;
class QVBoxLayout;

namespace quillotte {

class EditorialPage;
class RebuildWhenNoButtonIsDown;

// The detail of one dictation: its header with the badges, the text (or the
// fix editor), "Copy again", "Fix this" and "Re-clean with", the facts, what
// the app did to it, what changed, the raw transcript, the lab results and
// the delete button. Shows the state it is given and rebuilds when it
// changes (the editor's own typing excepted), once no button of it is down;
// every action goes out. Main thread.
class HistoryDetailView final : public QWidget, public EnvironmentAware {
public:
    struct Actions {
        std::function<void()> copyAgain;
        std::function<void()> beginFix;
        std::function<void()> saveFix;
        std::function<void()> cancelFix;
        std::function<void(const std::string&)> draftChanged;
        // One engine by its place in the menu, or every engine.
        std::function<void(std::optional<std::size_t>)> runLab;
        std::function<void(const std::string& id)> useLabResult;
        std::function<void(bool)> setShowsWhatChanged;
        std::function<void()> requestDelete;
    };

    explicit HistoryDetailView(Actions actions, QWidget* parent = nullptr);
    ~HistoryDetailView() override;

    void setState(HistoryDetailState state);
    const HistoryDetailState& state() const { return state_; }
    void setEnvironment(const ViewEnvironment& environment) override;

    QTextEdit* fixEditor() const { return editor_; }
    bool showsTimings() const { return showsTimings_; }
    bool showsRawTranscript() const { return showsRawTranscript_; }
    void setShowsTimings(bool shown);
    void setShowsRawTranscript(bool shown);

private:
    void rebuild();
    QWidget* dictationCard();
    QWidget* factsCard();
    QWidget* aboutSection();
    QWidget* rawTranscriptSection();
    QWidget* labSection();

    Actions actions_;
    HistoryDetailState state_;
    ViewEnvironment environment_;
    bool built_ = false;
    bool showsTimings_ = false;
    bool showsRawTranscript_ = false;
    EditorialPage* page_ = nullptr;
    QTextEdit* editor_ = nullptr;
    RebuildWhenNoButtonIsDown* deferredRebuild_;
};

} // namespace quillotte
