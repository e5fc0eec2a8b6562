#pragma once

#include "DictationUI/Kit/EnvironmentAware.h"

#include <QWidget>

#include <functional>
#include <string>

class QColor;
class QLineEdit;
class QToolButton;

namespace quillotte {

// The search capsule over the history list: the magnifying glass, the field
// and, while there is text, the clear button. Every change of the text is a
// new search; there is no submit. Main thread.
class HistorySearchRow final : public QWidget, public EnvironmentAware {
public:
    explicit HistorySearchRow(std::function<void(const std::string&)> onQuery, QWidget* parent = nullptr);

    void setQuery(const std::string& query);
    QLineEdit* field() const { return field_; }
    QToolButton* clearButton() const { return clear_; }
    void setEnvironment(const ViewEnvironment& environment) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tintClearButton();
    QColor quietInk() const;

    std::function<void(const std::string&)> onQuery_;
    ViewEnvironment environment_;
    QLineEdit* field_;
    QToolButton* clear_;
};

} // namespace quillotte
