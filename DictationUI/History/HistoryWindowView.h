#pragma once

#include "DictationUI/Kit/EnvironmentAware.h"

#include "DictationCore/Support/Enumeration.h"

#include <QWidget>

#include <array>
#include <functional>

class QButtonGroup;
class QStackedWidget;

namespace quillotte {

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
// the chosen section, the history page or the insights page, each made once
// by its factory the first time it is shown. Main thread.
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

private:
    QWidget* ensurePage(HistoryWindowSection section);

    Pages pages_;
    HistoryWindowSection section_ = HistoryWindowSection::history;
    ViewEnvironment environment_;
    QStackedWidget* stack_;
    QButtonGroup* picker_;
    std::array<QWidget*, 2> made_{};
};

} // namespace quillotte
