#include "DictationUI/About/AcknowledgementsView.h"

#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"

#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillotte {

namespace {

QString qt(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The header's symbol, drawn in the graphics' accent; not read out.
class HeaderSymbol final : public QWidget {
public:
    HeaderSymbol(const ViewEnvironment& environment, QWidget* parent) : QWidget(parent), environment_(environment) {
        const int side = int(AcknowledgementsModel::symbolSize);
        setFixedSize(side, side);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        SymbolImage::paint(painter, QRectF(rect()), AcknowledgementsModel::symbolName,
                           Painting::resolve(ColorToken::brandGraphic, environment_));
    }

private:
    const ViewEnvironment& environment_;
};

// The hairline between the header and the list.
class Divider final : public QWidget {
public:
    Divider(const ViewEnvironment& environment, QWidget* parent) : QWidget(parent), environment_(environment) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Painting::resolve(ColorToken::separator, environment_));
    }

private:
    const ViewEnvironment& environment_;
};

TextStyle componentNameStyle(const ViewEnvironment& e) {
    TextStyle style = EditorialStyles::readingText(e);
    style.weight = 600;
    style.lineSpacing = 0;
    return style;
}

TextStyle componentRoleStyle(const ViewEnvironment& e) {
    TextStyle style = EditorialStyles::readingText(e);
    style.lineSpacing = 0;
    return style;
}

} // namespace

AcknowledgementsView::AcknowledgementsView(AcknowledgementsModel model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    header_ = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header_);
    const int padding = int(AcknowledgementsModel::padding);
    headerRow->setContentsMargins(padding, padding, padding, padding);
    headerRow->setSpacing(int(AcknowledgementsModel::headerSpacing));
    symbol_ = new HeaderSymbol(environment_, header_);
    headerRow->addWidget(symbol_, 0, Qt::AlignVCenter);
    auto* headerTexts = new QVBoxLayout();
    headerTexts->setSpacing(int(AcknowledgementsModel::headerLineSpacing));
    name_ = addText(qt(model_.appName), header_);
    version_ = addText(qt(model_.versionLine), header_);
    headerTexts->addWidget(name_);
    headerTexts->addWidget(version_);
    headerRow->addLayout(headerTexts, 1);
    header_->setAccessibleName(qt(model_.headerAccessibleName()));
    layout->addWidget(header_);

    divider_ = new Divider(environment_, this);
    layout->addWidget(divider_);

    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->viewport()->setAutoFillBackground(false);
    column_ = new QWidget();
    auto* columnLayout = new QVBoxLayout(column_);
    columnLayout->setContentsMargins(padding, padding, padding, padding);
    privacy_ = addText(qt(AcknowledgementsModel::privacyLine), column_);
    columnLayout->addWidget(privacy_);
    sectionGap_ = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    columnLayout->addItem(sectionGap_);
    listTitle_ = addText(qt(AcknowledgementsModel::listTitle), column_);
    columnLayout->addWidget(listTitle_);
    for (const Acknowledgement& component : model_.components) {
        Component c{};
        c.group = new QWidget(column_);
        auto* groupLayout = new QVBoxLayout(c.group);
        groupLayout->setContentsMargins(0, 0, 0, 0);
        groupLayout->setSpacing(1);
        c.name = addText(qt(component.name), c.group);
        c.role = addText(qt(component.role), c.group);
        c.licence = addText(qt(component.licence), c.group);
        groupLayout->addWidget(c.name);
        groupLayout->addWidget(c.role);
        groupLayout->addWidget(c.licence);
        c.group->setAccessibleName(qt(AcknowledgementsModel::componentAccessibleName(component)));
        columnLayout->addWidget(c.group);
        components_.push_back(c);
    }
    columnLayout->addStretch(1);
    scroll_->setWidget(column_);
    // The scroll area fills what it holds; this view paints the ground.
    column_->setAutoFillBackground(false);
    layout->addWidget(scroll_, 1);

    setMinimumSize(int(AcknowledgementsModel::minimumWidth), int(AcknowledgementsModel::minimumHeight));
    restyle();
}

AcknowledgementsView::~AcknowledgementsView() = default;

TextBlock* AcknowledgementsView::addText(const QString& text, QWidget* parent) {
    auto* block = new TextBlock(text, TextStyle{}, parent);
    block->setSizePolicy([] {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        return policy;
    }());
    texts_.push_back(block);
    return block;
}

void AcknowledgementsView::setEnvironment(const ViewEnvironment& environment) {
    if (environment == environment_) return;
    environment_ = environment;
    restyle();
}

void AcknowledgementsView::restyle() {
    const ViewEnvironment& e = environment_;
    name_->setStyle(EditorialStyles::sectionTitle(e));
    version_->setStyle(EditorialStyles::footnote(e));
    privacy_->setStyle(EditorialStyles::readingText(e));
    listTitle_->setStyle(EditorialStyles::label(e));
    for (const Component& c : components_) {
        c.name->setStyle(componentNameStyle(e));
        c.role->setStyle(componentRoleStyle(e));
        c.licence->setStyle(EditorialStyles::footerText(e));
    }
    for (TextBlock* block : texts_) block->setEnvironment(e);

    auto* columnLayout = static_cast<QVBoxLayout*>(column_->layout());
    const int between =
        int(std::lround(AcknowledgementsModel::spacing(AcknowledgementsModel::componentSpacing, e.readingScale)));
    columnLayout->setSpacing(between);
    // The gap is a spacer (no spacing of its own around it), so the privacy line and the list's
    // title stand the section spacing apart.
    const int section =
        int(std::lround(AcknowledgementsModel::spacing(AcknowledgementsModel::sectionSpacing, e.readingScale)));
    sectionGap_->changeSize(0, std::max(section - between, 0), QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Before the view is first shown its children do not pass a change of
    // their size up, so every layout and group measures afresh here.
    for (QLayout* each : findChildren<QLayout*>()) each->invalidate();
    for (QLayout* each : column_->findChildren<QLayout*>()) each->invalidate();
    for (const Component& c : components_) c.group->updateGeometry();

    updateGeometry();
    update();
}

QSize AcknowledgementsView::sizeHint() const {
    const int width = int(AcknowledgementsModel::windowWidth);
    const int headerHeight = header_->layout()->totalHeightForWidth(width);
    const int columnHeight = column_->layout()->totalHeightForWidth(width);
    return {width, headerHeight + divider_->height() + columnHeight};
}

QSize AcknowledgementsView::minimumSizeHint() const {
    return {int(AcknowledgementsModel::minimumWidth), int(AcknowledgementsModel::minimumHeight)};
}

void AcknowledgementsView::paintEvent(QPaintEvent* event) {
    QPainter(this).fillRect(event->rect(), Painting::resolve(ColorToken::windowBackground, environment_));
}

} // namespace quillotte
