#pragma once

#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Teach/TeachPathView.h"
#include "DictationUI/Voice/VoicePageAnatomy.h"

#include <QWidget>

#include <vector>

namespace quillotte {

class TextBlock;

// The twelve chapters under the deep set's hero: the heading, then one row
// per chapter with its name (semibold for the current one) and its count
// (in the done colour once all five levels are done). The heading and the
// counts follow the text size of each environment it is given. Main thread.
class ChaptersListView final : public QWidget, public EnvironmentAware {
public:
    ChaptersListView(const std::vector<PathLevel>& levels, std::int64_t currentLevel, QWidget* parent = nullptr);
    void setEnvironment(const ViewEnvironment& environment) override;

    const std::vector<VoicePageAnatomy::ChapterRow>& rows() const { return rows_; }
    // The count text of row i (0 to 11) and its colour now.
    const TextBlock* countOf(std::size_t i) const { return counts_.at(i); }
    // The count's colour: done ink at five done, else the primary colour at
    // 0.75 (1 with increased contrast).
    static QColor countColor(const VoicePageAnatomy::ChapterRow& row, const ViewEnvironment& environment);

private:
    void restyle();

    std::vector<VoicePageAnatomy::ChapterRow> rows_;
    std::vector<TextBlock*> names_;
    std::vector<TextBlock*> counts_;
    TextBlock* heading_;
    ViewEnvironment environment_;
};

} // namespace quillotte
