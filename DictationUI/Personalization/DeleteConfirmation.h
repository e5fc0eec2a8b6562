#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace quillotte {

// The "Delete" / "Keep it" question a personalization pane asks before it
// removes an entry. Only one is open at a time; a new question replaces the
// one before.
class DeleteConfirmation {
public:
    void ask(QWidget* parent, const QString& title, const QString& message, std::function<void()> onDelete);
    QMessageBox* box() const { return box_; }

private:
    QPointer<QMessageBox> box_;
};

} // namespace quillotte
