#pragma once

#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/Subscription.h"
#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Teach/SoundMapModel.h"

#include <QWidget>

#include <memory>
#include <vector>

class QVBoxLayout;
class QAbstractButton;

namespace quillotte {

class RebuildWhenNoButtonIsDown;
class TextBlock;

// The page of one sound map: a header with the map's numbers, the guide,
// the sound coverage and the host's strip of sentence bars; then the cards of
// missed words (Add), mis-heard pairs (Accept) and sounds; the line of a fix
// that did not save; and the host's two follow-up views. It keeps no state:
// it redraws whenever the model's marks or problem change (once none of its
// buttons is down), and its buttons start the model's fixes as main-thread
// tasks. Main thread.
class SoundMapView final : public QWidget, public EnvironmentAware {
public:
    struct HostViews {
        QWidget* strip = nullptr;
        QWidget* door = nullptr;
        QWidget* again = nullptr;
    };

    SoundMapView(std::shared_ptr<SoundMapModel> model, MainExecutor& main, bool isPhone, HostViews host,
                 QWidget* parent = nullptr);
    ~SoundMapView() override;

    void setEnvironment(const ViewEnvironment& environment) override;

    // The action buttons (Add, Add all, Accept), in page order.
    std::vector<QAbstractButton*> buttons() const;
    // Whether a card is shown: "words", "pairs" or "sounds".
    bool showsCard(const char* name) const;
    const SoundMapModel& model() const { return *model_; }

private:
    void rebuild();
    QWidget* header();
    QWidget* card(const char* name, const std::string& title, const std::vector<QWidget*>& items,
                  const std::string& footer);
    QWidget* actionRow(const std::string& title, const std::string& detail, bool done, const std::string& doneText,
                       const std::optional<std::string>& action, std::function<Task<void>()> start);

    std::shared_ptr<SoundMapModel> model_;
    MainExecutor& main_;
    bool isPhone_;
    HostViews host_;
    ViewEnvironment environment_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
    RebuildWhenNoButtonIsDown* deferredRebuild_;
    std::vector<Subscription> subscriptions_;
};

} // namespace quillotte
