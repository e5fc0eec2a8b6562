#pragma once

#include "DictationUI/Kit/EnvironmentAware.h"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QHBoxLayout;

namespace quillotte {

class EditorialDivider;
class TextBlock;

// One figure the editorial way: a large serif number (shrinking to 60 %
// before it truncates), a small-capitals label under it and an optional
// quiet explanation; read as one sentence. The number comes ready-made and
// every text is shown verbatim; a new number rolls its changed digits in,
// counting up (a fade under Reduce Motion). Takes all the width it is
// offered.
class EditorialStatCell final : public QWidget, public EnvironmentAware {
public:
    EditorialStatCell(const QString& number, const QString& label, std::optional<QString> detail = std::nullopt,
                      std::optional<QString> spoken = std::nullopt, QWidget* parent = nullptr);

    // label + ": " + (spoken, else number), then ". " + detail when the
    // detail is present and not empty.
    static std::string spokenText(const std::string& number, const std::string& label,
                                  const std::optional<std::string>& detail, const std::optional<std::string>& spoken);

    // Shows another number (and how it is read), rolling from the one shown.
    void setNumber(const QString& number, std::optional<QString> spoken = std::nullopt);
    // Rolls from `previousNumber` to the number shown, as if it had been
    // shown before (a cell made afresh for a changed figure).
    void rollFrom(const QString& previousNumber);

    TextBlock* numberText() const { return number_; }
    TextBlock* labelText() const { return label_; }
    TextBlock* detailText() const { return detail_; }

    void setEnvironment(const ViewEnvironment& environment) override;

private:
    void speak();

    TextBlock* number_;
    TextBlock* label_;
    TextBlock* detail_ = nullptr;
    std::optional<std::string> detailText_;
    std::optional<std::string> spoken_;
};

// Views side by side, top-aligned, a 48-point hairline between each two with
// 16 points on either side of it. Main thread.
class EditorialStatStrip final : public QWidget, public EnvironmentAware {
public:
    static constexpr int dividerSpace = 16;
    static constexpr int dividerHeight = 48;

    explicit EditorialStatStrip(QWidget* parent = nullptr);
    void addView(QWidget* view);
    const std::vector<EditorialDivider*>& dividers() const { return dividers_; }

    void setEnvironment(const ViewEnvironment&) override {}

private:
    QHBoxLayout* layout_;
    std::vector<QWidget*> views_;
    std::vector<EditorialDivider*> dividers_;
};

} // namespace quillotte
