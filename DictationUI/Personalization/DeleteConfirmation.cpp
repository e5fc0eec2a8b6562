/*
 * Builds a non-blocking warning box and runs the caller's callback only when its delete button is
 * clicked.
 */
#include "DictationUI/Personalization/DeleteConfirmation.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

namespace quillotte {

void DeleteConfirmation::ask(QWidget* parent, const QString& title, const QString& message,
                             std::function<void()> onDelete) {
    if (box_) box_->deleteLater();
    auto* box = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::NoButton, parent);
    box_ = box;
    box->setObjectName("deleteConfirmation");
    box->setInformativeText(message);
    auto* remove = box->addButton("Delete", QMessageBox::DestructiveRole);
    remove->setObjectName("confirmDelete");
    auto* keep = box->addButton("Keep it", QMessageBox::RejectRole);
    keep->setObjectName("keepIt");
    // Enter presses the default button, so Enter on a freshly opened box keeps the entry.
    box->setDefaultButton(keep);
    QObject::connect(box, &QMessageBox::buttonClicked, box,
                     [remove, onDelete = std::move(onDelete)](QAbstractButton* clicked) {
                         if (clicked == remove) onDelete();
                     });
    QObject::connect(box, &QMessageBox::finished, box, [this, box] {
        box->deleteLater();
        // Deletion is deferred, so a replaced box can still finish after box_ points to its
        // successor; the test keeps the newer pointer.
        if (box_ == box) box_ = nullptr;
    });
    box->open();
}

} // namespace quillotte
