#pragma once

#include "DictationCore/Insights/Apps/AppUsageRow.h"
#include "DictationCore/Insights/Snapshot/InsightsSnapshot.h"
#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Kit/StyledText.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace quillotte {

class TextBlock;

// A corrected word and its count in an outlined capsule, kept to one line:
// when the chip is narrower than it wants, the word is cut in the middle
// (its start and end stay readable) and the count keeps its width. The
// tooltip holds the whole word. Main thread.
class CorrectedWordChip final : public QWidget {
public:
    CorrectedWordChip(const WordCount& word, const ViewEnvironment& environment, QWidget* parent = nullptr);
    // The word as drawn at the chip's present width.
    QString shownWord() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextBlock* word_;
    ViewEnvironment environment_;
};

// The cards of the Insights page, each made from the values it shows and
// holding no state: the page makes them afresh when its snapshot changes.
// Every card that shows several texts is one accessibility element whose
// name is composed from them. Main thread.
namespace InsightsCards {

QWidget* speedCard(std::optional<double> median, std::int64_t typingBaseline, std::optional<std::string> line,
                   const ViewEnvironment& environment);
QWidget* totalWordsCard(const InsightsSnapshot& snapshot, const ViewEnvironment& environment);
QWidget* fixesCard(const FixesMade& fixes, const ViewEnvironment& environment);
// A plain card with a section title over its content.
QWidget* titledCard(const QString& title, QWidget* content, const ViewEnvironment& environment);
// One row per application: icon, name, share bar and percentage; "No apps
// recorded yet." without rows.
QWidget* appUsageList(const std::vector<AppUsageRow>& rows, const ViewEnvironment& environment);
QWidget* personalBests(const InsightsFacts& facts, const ViewEnvironment& environment);
QWidget* correctedWords(const std::vector<WordCount>& words, const std::string& editChord,
                        const ViewEnvironment& environment);
QWidget* allTime(const InsightsSnapshot& snapshot, const ViewEnvironment& environment);
// The week-by-week correction rate, or why there is no line yet.
QWidget* accuracy(const InsightsSnapshot& snapshot, const ViewEnvironment& environment);

// A label: `symbol` in quiet ink before the text, on its first line. The
// symbol is decoration; the text speaks for the label. The mark's object
// name is "symbol:" and the symbol's name.
QWidget* symbolLabel(const std::string& symbol, const QString& text, const TextStyle& style,
                     const ViewEnvironment& environment);

// The spoken labels, for the tests and the cards alike.
QString speedSpokenLabel(std::optional<double> median, std::optional<std::string> line, std::string_view locale);
QString bestsTileSpokenLabel(const QString& title, std::optional<QString> figure, const QString& unit,
                             std::optional<QString> detail);
QString chipSpokenLabel(const WordCount& word);

} // namespace InsightsCards

} // namespace quillotte
