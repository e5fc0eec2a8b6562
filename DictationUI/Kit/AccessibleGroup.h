#pragma once

#include <QAccessible>
#include <QWidget>

namespace quillotte {

// Texts laid out together that a screen reader reads as one element, by
// the group's accessible name and in its role: the texts inside are not
// read on their own.
class AccessibleGroup final : public QWidget {
public:
    explicit AccessibleGroup(QAccessible::Role role, QWidget* parent = nullptr);

    QAccessible::Role role() const { return role_; }

private:
    QAccessible::Role role_;
};

} // namespace quillotte
