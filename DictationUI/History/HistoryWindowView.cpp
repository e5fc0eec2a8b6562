/*
 * Shows one of two pages in a stack under a row of checkable segments, and fades from the old page
 * to the new. A click on a segment reaches setSection, which swaps the stack's current page at
 * once, then has startChange lay a still picture of the old page over it. One animated value
 * running from 0 to 1 drives both halves of the fade through drawChange, which also takes the
 * effects and the picture away at the end. The window title follows the section.
 */
#include "DictationUI/History/HistoryWindowView.h"

#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/PoseEffect.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Motion/PillMotion.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quillotte {

const char* sectionTitle(HistoryWindowSection section) {
    return section == HistoryWindowSection::insights ? "Insights" : "History";
}

// The order matters: the segments must be in the group before tintSectionSymbols looks them up,
// and the stack must exist before ensurePage adds to it.
HistoryWindowView::HistoryWindowView(Pages pages, bool showsSectionPicker, QWidget* parent)
    : QWidget(parent), pages_(std::move(pages)) {
    setObjectName("historyWindowView");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    picker_ = new QButtonGroup(this);
    picker_->setExclusive(true);
    // The picker stands centred in a strip above the page: a Qt window here
    // has no toolbar of the system's to hold it.
    auto* bar = new QWidget;
    bar->setObjectName("sectionPicker");
    bar->setAccessibleName(QStringLiteral("Choose History or Insights"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 8, 8, 0);
    barLayout->setSpacing(0);
    barLayout->addStretch(1);
    for (HistoryWindowSection section : allCases<HistoryWindowSection>()) {
        auto* segment = new QPushButton(QString::fromLatin1(sectionTitle(section)));
        segment->setObjectName(QString::fromLatin1(caseName(section).data()));
        segment->setCheckable(true);
        segment->setChecked(section == section_);
        segment->setIconSize(QSize(14, 14));
        // The section's own number is the button's id (history 0, insights 1), so idClicked can be
        // cast straight back to a section.
        picker_->addButton(segment, int(section));
        barLayout->addWidget(segment);
    }
    barLayout->addStretch(1);
    tintSectionSymbols();
    bar->setVisible(showsSectionPicker);
    layout->addWidget(bar);
    stack_ = new QStackedWidget;
    layout->addWidget(stack_, 1);
    QObject::connect(picker_, &QButtonGroup::idClicked, this,
                     [this](int id) { setSection(static_cast<HistoryWindowSection>(id)); });
    // Both pages, with their models, live as long as this content.
    for (HistoryWindowSection section : allCases<HistoryWindowSection>()) ensurePage(section);
    stack_->setCurrentWidget(page(section_));
    setWindowTitle(QString::fromLatin1(sectionTitle(section_)));
    // Starts at 1, the resting value, so the first page stands without a fade.
    change_ = new AnimatedValue(1, this);
    connect(change_, &AnimatedValue::changed, this, [this] { drawChange(); });
}

QWidget* HistoryWindowView::page(HistoryWindowSection section) const { return made_[std::size_t(section)]; }

// Makes a page once and returns the same one afterwards. A section without a factory gets a blank
// widget, so the stack still has something to show. The stack takes ownership of the page.
QWidget* HistoryWindowView::ensurePage(HistoryWindowSection section) {
    QWidget*& page = made_[std::size_t(section)];
    if (!page) {
        const auto& make = section == HistoryWindowSection::history ? pages_.history : pages_.insights;
        page = make ? make() : new QWidget;
        stack_->addWidget(page);
        propagateEnvironment(page, environment_);
    }
    return page;
}

void HistoryWindowView::setSection(HistoryWindowSection section) {
    // Done before the early return, so the picker agrees with the section when the call comes from
    // code. setChecked does not emit idClicked, so this does not call back into setSection.
    if (auto* button = picker_->button(int(section))) button->setChecked(true);
    if (section == section_ && made_[std::size_t(section)]) return;
    section_ = section;
    QWidget* outgoing = stack_->currentWidget();
    QWidget* incoming = ensurePage(section);
    stack_->setCurrentWidget(incoming);
    startChange(outgoing, incoming);
    setWindowTitle(QString::fromLatin1(sectionTitle(section)));
    // Held inside another window, this widget's own title is not the one on screen, so the host
    // window is given it too.
    if (window() != this) window()->setWindowTitle(windowTitle());
    if (onSectionChange) onSectionChange(section);
}

// The pose of the page coming in, `p` of the way through the change.
static DrawnPose incomingPose(double p, bool reduced) {
    // A quarter of the way through, p = 0.25, the page stands 6 * 0.75 = 4.5 points from its place
    // at opacity 0.25. Under Reduce Motion the distance is 0 and only the opacity moves.
    return {1, reduced ? 0 : 6 * (1 - p), std::clamp(p, 0.0, 1.0)};
}

void HistoryWindowView::startChange(QWidget* outgoing, QWidget* incoming) {
    // An interrupted change leaves its effect on the page that may now be going out, so it comes
    // off before that page is pictured. Setting a null effect makes Qt delete the old one, hence
    // the pointer is cleared next.
    if (incoming_ && incomingEffect_) incoming_->setGraphicsEffect(nullptr);
    incomingEffect_ = nullptr;
    delete outgoing_;
    outgoing_ = nullptr;
    // Held for the whole change, so a setting altered midway does not make the page jump.
    changeReduced_ = environment_.reduceMotion;
    // A page not yet on screen has nothing to fade away.
    if (outgoing && outgoing != incoming && isVisible()) {
        outgoing_ = new QLabel(this);
        outgoing_->setObjectName("outgoingPage");
        // The picture lies over the new page and must let clicks through to it.
        outgoing_->setAttribute(Qt::WA_TransparentForMouseEvents);
        outgoing_->setPixmap(outgoing->grab());
        outgoing_->setGeometry(stack_->geometry());
        outgoingEffect_ = new PoseEffect(outgoing_);
        outgoing_->setGraphicsEffect(outgoingEffect_);
        outgoing_->show();
        outgoing_->raise();
    }
    incoming_ = incoming;
    incomingEffect_ = nullptr;
    // A page that draws itself through an effect of its own keeps it.
    if (!incoming->graphicsEffect()) {
        incomingEffect_ = new PoseEffect(incoming);
        incoming->setGraphicsEffect(incomingEffect_);
    }
    change_->set(0);
    drawChange();
    change_->animateTo(1, PillMotion::fadeOut(changeReduced_));
}

void HistoryWindowView::drawChange() {
    const double p = change_->value();
    // Both conditions are needed: the change is over once the value has arrived and nothing is
    // running. Only an effect installed by startChange is removed; a page's own effect left
    // incomingEffect_ null.
    if (p >= 1 && !change_->isAnimating()) {
        if (incoming_ && incomingEffect_) incoming_->setGraphicsEffect(nullptr);
        incoming_ = nullptr;
        incomingEffect_ = nullptr;
        delete outgoing_;
        outgoing_ = nullptr;
        outgoingEffect_ = nullptr;
        return;
    }
    if (incomingEffect_) incomingEffect_->setPose(incomingPose(p, changeReduced_));
    if (outgoingEffect_) outgoingEffect_->setPose({1, 0, std::clamp(1 - p, 0.0, 1.0)});
}

DrawnPose HistoryWindowView::incomingPoseForTesting() const {
    return incomingEffect_ ? incomingEffect_->pose() : DrawnPose{};
}

double HistoryWindowView::outgoingOpacityForTesting() const {
    return outgoingEffect_ ? outgoingEffect_->pose().opacity : (outgoing_ ? 1 : 0);
}

bool HistoryWindowView::isChangingForTesting() const { return change_->isAnimating(); }
void HistoryWindowView::seekChangeForTesting(double seconds) { change_->seekForTesting(seconds); }
void HistoryWindowView::finishChangeForTesting() { change_->finish(); }

void HistoryWindowView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    tintSectionSymbols();
}

// The symbols are drawn in the appearance's ink, as the titles beside them;
// a fixed dark tint would all but vanish on the dark ground.
void HistoryWindowView::tintSectionSymbols() {
    const QColor ink = Painting::primary(environment_);
    for (HistoryWindowSection section : allCases<HistoryWindowSection>()) {
        QAbstractButton* segment = picker_->button(int(section));
        // The image is rendered for the segment's pixel ratio and then labelled with it, so the
        // icon keeps its 14-point size on a dense screen.
        const double ratio = segment->devicePixelRatioF();
        QPixmap symbol = QPixmap::fromImage(SymbolImage::render(
            section == HistoryWindowSection::history ? "clock" : "chart.bar", QSizeF(14, 14), ink, ratio));
        symbol.setDevicePixelRatio(ratio);
        segment->setIcon(QIcon(symbol));
    }
}

} // namespace quillotte
