#pragma once

#include <QToolButton>

namespace quillotte {

// The label of a disclosure group: an arrow and a title that open and close
// what follows. Assistive technologies read it as a button that is expanded
// or collapsed. Its owner shows and hides the content and calls
// `setExpanded`; a click only emits `clicked`. Main thread.
class DisclosureButton final : public QToolButton {
public:
    explicit DisclosureButton(const QString& title, QWidget* parent = nullptr);

    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);

private:
    bool expanded_ = false;
};

} // namespace quillotte
