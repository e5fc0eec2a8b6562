#pragma once

#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Motion/DrawnPose.h"

#include "DictationCore/Support/Enumeration.h"

#include <QWidget>

#include <QPointer>
#include <array>
#include <functional>

class QButtonGroup;
class QLabel;
class QStackedWidget;

namespace quillotte {

class AnimatedValue;
class PoseEffect;

// The two sections of the history window.
enum class HistoryWindowSection { history, insights };

template <>
struct EnumTable<HistoryWindowSection> {
    static constexpr std::array entries{EnumEntry{HistoryWindowSection::history, "history"},
                                        EnumEntry{HistoryWindowSection::insights, "insights"}};
};
template <>
struct RawValueTable<HistoryWindowSection> : CaseNameRawValues<HistoryWindowSection> {};

// "History" or "Insights".
const char* sectionTitle(HistoryWindowSection section);

// The content of the history window: a two-segment picker above the page of
// the chosen section, the history page or the insights page, both made by
// their factories with the content and kept for its life. A change of section fades the
// old page out while the new one fades in rising 6 points into its place (a
// plain fade under Reduce Motion). Main thread.
class HistoryWindowView final : public QWidget, public EnvironmentAware {
public:
    struct Pages {
        std::function<QWidget*()> history;
        std::function<QWidget*()> insights;
    };

    explicit HistoryWindowView(Pages pages, bool showsSectionPicker = true, QWidget* parent = nullptr);

    HistoryWindowSection section() const { return section_; }
    void setSection(HistoryWindowSection section);
    // Told after every change of section.
    std::function<void(HistoryWindowSection)> onSectionChange;
    QWidget* page(HistoryWindowSection section) const;
    QButtonGroup* picker() const { return picker_; }
    void setEnvironment(const ViewEnvironment& environment) override;
    const ViewEnvironment& environment() const { return environment_; }

    // The page coming in stands in this pose, and the old page, drawn over
    // it as it was, fades by this much: 1 when no change runs.
    DrawnPose incomingPoseForTesting() const;
    double outgoingOpacityForTesting() const;
    bool isChangingForTesting() const;
    void seekChangeForTesting(double seconds);
    void finishChangeForTesting();

private:
    QWidget* ensurePage(HistoryWindowSection section);
    void startChange(QWidget* outgoing, QWidget* incoming);
    void drawChange();
    void tintSectionSymbols();

    Pages pages_;
    HistoryWindowSection section_ = HistoryWindowSection::history;
    ViewEnvironment environment_;
    QStackedWidget* stack_;
    QButtonGroup* picker_;
    std::array<QWidget*, 2> made_{};
    AnimatedValue* change_ = nullptr;
    QPointer<QWidget> incoming_;
    PoseEffect* incomingEffect_ = nullptr;
    QLabel* outgoing_ = nullptr;
    PoseEffect* outgoingEffect_ = nullptr;
    bool changeReduced_ = false;
};

} // namespace quillotte
