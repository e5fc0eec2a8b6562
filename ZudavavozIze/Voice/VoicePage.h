#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/Subscription.h"
#include "DictationCore/Concurrency/WallClock.h"
#include "DictationCore/Teach/TeachTakeStoring.h"
#include "DictationCore/Teach/TeachTaking.h"
#include "DictationCore/Teach/VoiceScore.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "ZudavavozIze/Voice/MacTeachModel.h"

#include <tl/expected.hpp>

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QVBoxLayout;

namespace quillotte {

class PersonalizationStore;
class RebuildWhenNoButtonIsDown;

namespace platform {
class Pasteboard;
}

// The main window's Voice page: it hosts the voice-training course over a
// model of its own (the front page, a set being read, the sound map, the
// introduction, the level path, a level's celebration and card, the
// all-done splash and the explanation) and shows four sheets over it as
// window-modal dialogs: the preflight screen, the score, a friend's code
// and the comparison. The first time it is shown it gives its model the
// take service, the take store and the map writer, and reads the takes
// back; each time, it reads the dictionary's counts and known entries.
//
// Keys are shortcuts of its window, so nothing is taken from other
// applications: Space records, one button at a time owns Return, Escape
// stops or closes. Main thread.
class VoicePage final : public QWidget, public EnvironmentAware {
public:
    struct Settings {
        std::function<bool()> hearsFirst;
        std::function<void(bool)> setHearsFirst;
        std::function<bool()> showsPreflight;
        std::function<void(bool)> setShowsPreflight;
    };

    struct Services {
        MainExecutor* main = nullptr;
        ContinuousClock* clock = nullptr;
        WallClock* wall = nullptr;
        // The take service; none: takes cannot be recorded.
        std::function<std::shared_ptr<TeachTaking>()> makeTaker;
        // The take store under the data folder, or why there is none.
        std::function<tl::expected<std::shared_ptr<TeachTakeStoring>, std::string>()> makeStore;
        // None: the map's fixes fail and no counts are read.
        std::shared_ptr<PersonalizationStore> personalization;
        std::shared_ptr<platform::Pasteboard> pasteboard;
        Settings settings;
        // Told of every stored take and of every page shown.
        std::function<void(const std::string&)> note;
    };

    // Made with the course's model (`teach`), which it keeps; none makes one
    // over the services' executor and clocks.
    explicit VoicePage(Services services, std::shared_ptr<MacTeachModel> teach = nullptr, QWidget* parent = nullptr);
    // A new course model over the services' executor and clocks.
    static std::shared_ptr<MacTeachModel> makeTeachModel(const Services& services);
    ~VoicePage() override;

    void setEnvironment(const ViewEnvironment& environment) override;

    const std::shared_ptr<MacTeachModel>& model() const { return model_; }
    // The page's content now, and the sheet that is up.
    QWidget* content() const { return content_; }
    QDialog* sheet() const { return sheet_; }
    // Draws what the model says now (rebuilds are otherwise posted).
    void rebuildNow();

    // The score's code, copied to the clipboard; the copy button says so
    // until the name changes.
    void copyCode();
    VoiceScore currentScore() const;
    const std::string& cardName() const { return cardName_; }
    void setCardName(std::string name);
    bool didCopy() const { return didCopy_; }
    std::int64_t wordCount() const { return wordCount_; }
    std::int64_t pairCount() const { return pairCount_; }
    int introIndex() const { return introPage_; }
    // Misses of the first reading of the short set less those of the last.
    std::int64_t measuredChange() const;

    void showScore();
    void showImport();
    void setFriend(std::optional<VoiceScore> score);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setUp();
    void loadKnownEntries();
    void scheduleRebuild();
    void scheduleControls();
    void refreshControls();
    void watchModel();
    void watchRecording();
    void watchMap();
    QWidget* frontPage();
    QWidget* sessionPage();
    QWidget* mapPage();
    QWidget* introPage();
    QWidget* pathPage();
    QWidget* levelCardPage(std::int64_t level);
    QWidget* allDonePage();
    QWidget* explanationPageView();
    QWidget* framed(QWidget* inner, double spacing);
    QWidget* frontColumn(QWidget* parent);
    QWidget* problemLine(QWidget* parent);
    void openDeepSet();
    void updateSheet();
    // A sheet of the fixed `size` whose content scrolls.
    QDialog* makeSheet(QWidget* content, QSize size, bool hasClose, std::function<void()> onDismiss);

    Services services_;
    std::shared_ptr<MacTeachModel> model_;
    ViewEnvironment environment_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
    QPointer<QDialog> sheet_;
    // The score screen while its sheet is up.
    class VoiceScoreView* scoreView_ = nullptr;
    enum class Sheet { none, preflight, score, import, compare };
    Sheet sheetKind_ = Sheet::none;
    bool rebuildPending_ = false;
    bool controlsPending_ = false;
    // The session page's controls and meter while it is up.
    QPointer<QWidget> controlsHost_;
    QPointer<QWidget> levelBar_;
    QPointer<QWidget> sentenceView_;
    // Draws the controls anew once none of them is down.
    QPointer<RebuildWhenNoButtonIsDown> controlsRedraw_;
    bool contentIsWide_ = true;

    int introPage_ = 0;
    bool isShowingScore_ = false;
    bool isShowingImport_ = false;
    std::string friendCode_;
    std::string cardName_;
    bool didCopy_ = false;
    std::optional<VoiceScore> friend_;
    std::int64_t wordCount_ = 0;
    std::int64_t pairCount_ = 0;
    double frontWidth_ = 756;

    std::vector<Subscription> modelWatch_;
    std::vector<Subscription> recordingWatch_;
    std::vector<Subscription> mapWatch_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace quillotte
