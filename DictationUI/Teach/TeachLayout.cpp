/*
 * Makes the texts, columns and rows that voice screens are put together from. Capped holds one
 * content widget to a maximum width and passes its height for that width, and its layout changes,
 * on to the host. EnvironmentStyles keeps each block with the function that makes its style, so
 * that apply can style them all again.
 */
#include "DictationUI/Teach/TeachLayout.h"

#include "DictationUI/Kit/HeadingAccessible.h"
#include "DictationUI/Kit/TextBlock.h"

#include <QHBoxLayout>
#include <QResizeEvent>

#include <algorithm>
#include <QVBoxLayout>

namespace quillotte {

namespace {
class Capped final : public QWidget {
public:
    Capped(QWidget* content, int maximumWidth, QWidget* parent)
        : QWidget(parent), content_(content), maximumWidth_(maximumWidth) {
        // The content becomes a child of this wrapper and is deleted with it.
        content_->setParent(this);
        content_->installEventFilter(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return content_->heightForWidth(inner(width)); }
    // At the width it has: a host that sizes by hint still gets the
    // wrapped height.
    QSize sizeHint() const override {
        // The cap applies to the hint too: at 800 wide with a maximum of 560, the hint is 560 wide
        // and as tall as the content wraps at 560.
        const int width = inner(this->width() > 0 ? this->width() : content_->sizeHint().width());
        return {width, content_->heightForWidth(width)};
    }
    // Lets a host go narrower than the content's own hint; the content is then measured at that
    // width.
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        content_->setGeometry(0, 0, inner(width()), height());
        // The wrapped height depends on the width alone, so a change of height needs no new
        // measuring.
        if (event->oldSize().width() != width()) updateGeometry();
    }
    // The content is placed by hand, not by a layout, so a change inside it
    // (a line added under a session's controls) would never reach the page:
    // pass it on, or the content is squeezed into its old height.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == content_ && event->type() == QEvent::LayoutRequest) updateGeometry();
        return QWidget::eventFilter(watched, event);
    }

private:
    int inner(int width) const { return std::min(width, maximumWidth_); }
    QWidget* content_;
    int maximumWidth_;
};
} // namespace

namespace TeachLayout {

QWidget* capped(QWidget* content, int maximumWidth, QWidget* parent) { return new Capped(content, maximumWidth, parent); }

TextBlock* text(const std::string& content, const TextStyle& style, QWidget* parent) {
    return new TextBlock(QString::fromStdString(content), style, parent);
}

TextBlock* heading(const std::string& content, const TextStyle& style, QWidget* parent) {
    TextBlock* block = text(content, style, parent);
    markHeading(*block);
    return block;
}

TextStyle eyebrowStyle(const ViewEnvironment& environment) { return EditorialStyles::label(environment); }

TextStyle twoLineEyebrowStyle(const ViewEnvironment& environment) {
    TextStyle style = EditorialStyles::label(environment);
    style.lineLimit = 2;
    return style;
}

TextStyle readingStyle(const ViewEnvironment& environment) { return EditorialStyles::readingText(environment); }

TextBlock* EnvironmentStyles::add(TextBlock* block, Style style, const ViewEnvironment& environment) {
    block->setStyle(style(environment));
    // The pointer is not owned: the block has to exist still at each later apply.
    texts_.emplace_back(block, std::move(style));
    return block;
}

void EnvironmentStyles::apply(const ViewEnvironment& environment) const {
    for (const auto& [block, style] : texts_) block->setStyle(style(environment));
}

QVBoxLayout* column(QWidget* widget, int spacing) {
    // Constructing the layout with the widget installs it there, so the widget owns it and must
    // not have a layout already.
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QHBoxLayout* row(QWidget* widget, int spacing) {
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QWidget* columnWidget(QWidget* parent, int spacing, QVBoxLayout** layout) {
    auto* widget = new QWidget(parent);
    QVBoxLayout* made = column(widget, spacing);
    if (layout) *layout = made;
    return widget;
}

} // namespace TeachLayout

} // namespace quillotte
