#pragma once

#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace quillotte {

class TextBlock;

// The insets every row gets: 16 points leading and trailing, 10 at top and
// bottom, at least 40 points tall, content at the leading edge.
namespace EditorialRowInsets {
inline constexpr int horizontal = 16;
inline constexpr int vertical = 10;
inline constexpr int minimumHeight = 40;
// Sets the widget's layout margins and minimum height.
void apply(QWidget& row);
} // namespace EditorialRowInsets

// A hairline divider, inset on its leading edge.
class EditorialDivider final : public QWidget, public EnvironmentAware {
public:
    enum class Axis { horizontal, vertical };
    explicit EditorialDivider(Axis axis = Axis::horizontal, int leadingInset = 0, QWidget* parent = nullptr);
    void setEnvironment(const ViewEnvironment& environment) override;
    int leadingInset() const { return inset_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Axis axis_;
    int inset_;
    ViewEnvironment environment_;
};

// A rounded panel of rows stacked without spacing, a hairline between each
// two, starting 16 points in. Main thread.
class EditorialRows final : public QWidget, public EnvironmentAware {
public:
    static constexpr double cornerRadius = 16;
    static constexpr int dividerInset = 16;

    explicit EditorialRows(QWidget* parent = nullptr);
    void addRow(QWidget* row);
    // Places a row at `index` (clamped to the rows there are); a row already
    // in the panel moves there and is kept as it is, with its focus.
    void insertRow(int index, QWidget* row);
    // Takes a row out: hidden at once, deleted later.
    void removeRow(QWidget* row);
    int rowCount() const { return static_cast<int>(rows_.size()); }
    int indexOf(const QWidget* row) const;
    const std::vector<EditorialDivider*>& dividers() const { return dividers_; }

    void setEnvironment(const ViewEnvironment& environment) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A divider stands only between two rows that are shown.
    void placeDividers();
    // Lays the rows out in their order, a divider between each two.
    void placeRows();

    QVBoxLayout* layout_;
    // Cleared as each row goes: a pane may drop a row and add another in
    // its place.
    std::vector<QPointer<QWidget>> rows_;
    std::vector<EditorialDivider*> dividers_;
    ViewEnvironment environment_;
};

// One row: a title, an optional explanation under it (left out when empty),
// and a control at the trailing end, vertically centred. The texts are
// shown verbatim and wrap. Main thread.
class EditorialRow final : public QWidget, public EnvironmentAware {
public:
    EditorialRow(const QString& title, std::optional<QString> detail, QWidget* trailing, QWidget* parent = nullptr);

    TextBlock* titleText() const { return title_; }
    TextBlock* detailText() const { return detail_; }
    QWidget* trailing() const { return trailing_; }

    void setEnvironment(const ViewEnvironment& environment) override;

private:
    TextBlock* title_;
    TextBlock* detail_ = nullptr;
    QWidget* trailing_;
};

// A row whose trailing end is a read-only value the user can select; one
// accessibility element, read as the title, a colon and a space, and the
// value.
class EditorialValueRow final : public QWidget, public EnvironmentAware {
public:
    EditorialValueRow(const QString& title, const QString& value, std::optional<QString> detail = std::nullopt,
                      QWidget* parent = nullptr);
    // The spoken label: "title: value" through a localisable format.
    static QString accessibilityLabel(const QString& title, const QString& value);
    QLabel* valueLabel() const { return value_; }
    EditorialRow* row() const { return row_; }
    // Shows and speaks a new value.
    void setValue(const QString& value);

    void setEnvironment(const ViewEnvironment& environment) override;

private:
    QString title_;
    QLabel* value_;
    EditorialRow* row_;
};

// The title and explanation shown where a list has nothing to show. An empty
// explanation still keeps its place; only an absent one leaves it out.
class EditorialEmptyState final : public QWidget, public EnvironmentAware {
public:
    EditorialEmptyState(const QString& title, std::optional<QString> detail, QWidget* parent = nullptr);
    TextBlock* titleText() const { return title_; }
    TextBlock* detailText() const { return detail_; }

    void setEnvironment(const ViewEnvironment& environment) override;

private:
    TextBlock* title_;
    TextBlock* detail_ = nullptr;
};

} // namespace quillotte
