/*
 * A capsule button that shows the chosen kind and opens a menu to change it. The label reads the
 * kind, name and rows through the callbacks in source_ and hands back a choice as a row index. A
 * click runs openMenu, a triggered row calls choose and then refresh, and refresh reads the source
 * again and starts the cross-fade that paintEvent draws. Changes made elsewhere show only after a
 * call to refresh.
 */
#include "DictationUI/Kinds/KindMarkMenuLabel.h"

#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Kinds/KindMarkFade.h"
#include "DictationUI/Kinds/KindMarkImage.h"
#include "DictationUI/Kinds/KindMarkPainter.h"
#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/SingleElementAccessible.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <cmath>

namespace quillotte {

namespace {

// One element for assistive technologies: the label, the chosen kind's name
// as its value, the hint; the mark and the chevron are not read.
class KindMarkMenuLabelAccessible final : public SingleElementAccessible {
public:
    explicit KindMarkMenuLabelAccessible(KindMarkMenuLabel* label)
        : SingleElementAccessible(label, QAccessible::ButtonMenu), label_(label) {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            return label_->accessibleName();
        case QAccessible::Value:
            return label_->kindName();
        case QAccessible::Description:
            return label_->accessibleDescription();
        default:
            return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // Tells assistive technologies that pressing opens a menu.
        state.hasPopup = true;
        return state;
    }
    QStringList actionNames() const override { return {pressAction(), showMenuAction()}; }
    void doAction(const QString& action) override {
        // Both actions go through click(), so they take the same path to openMenu as the pointer
        // does.
        if (action == pressAction() || action == showMenuAction()) label_->click();
    }

private:
    KindMarkMenuLabel* label_;
};

QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    // Returning null for other objects leaves them to Qt's remaining factories.
    if (auto* label = dynamic_cast<KindMarkMenuLabel*>(object)) return new KindMarkMenuLabelAccessible(label);
    return nullptr;
}

} // namespace

KindMarkMenuLabel::KindMarkMenuLabel(Source source, QString accessibilityLabel,
                                     std::optional<QString> accessibilityHint, Metrics metrics, QWidget* parent)
    : QToolButton(parent), source_(std::move(source)), metrics_(metrics), kind_(KindMarkKind::normalRules()),
      fade_(new AnimatedValue(1, this)) {
    // The factory is global to the process, so the static makes only the first label install it.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)installed;
    setAccessibleName(accessibilityLabel);
    setAccessibleDescription(accessibilityHint.value_or(QString()));
    setMetrics(metrics_);
    // Each step of the fade needs a repaint, since paintEvent reads the progress.
    QObject::connect(fade_, &AnimatedValue::changed, this, [this] { update(); });
    // Taken directly before the first refresh, so that refresh normally finds no change and the
    // label appears without fading in from the normal rules.
    if (source_.kind) kind_ = source_.kind();
    QObject::connect(this, &QToolButton::clicked, this, [this] { openMenu(); });
    refresh();
}

void KindMarkMenuLabel::setMetrics(const Metrics& metrics) {
    metrics_ = metrics;
    setFixedSize(static_cast<int>(std::ceil(metrics_.width())), static_cast<int>(std::ceil(metrics_.height)));
    update();
}

bool KindMarkMenuLabel::hitButton(const QPoint& position) const {
    // Tests the pixel's centre against the exact capsule, so clicks in the cut corners do not
    // count.
    return capsule(metrics_.width(), metrics_.height).contains(QPointF(position) + QPointF(0.5, 0.5));
}

double KindMarkMenuLabel::fillOpacity(ColorScheme scheme, bool isHovering) {
    if (scheme == ColorScheme::dark) return isHovering ? 0.14 : 0.08;
    return isHovering ? 0.11 : 0.06;
}

QPainterPath KindMarkMenuLabel::capsule(double width, double height) {
    // A radius of half the height makes the ends fully round.
    return RoundedShapes::continuous(QRectF(0, 0, width, height), height / 2);
}

QPainterPath KindMarkMenuLabel::chevron(const QRectF& r) {
    // An open V pointing down, since y grows downwards. It is left unclosed because it is stroked,
    // not filled.
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.center().x(), r.bottom());
    path.lineTo(r.right(), r.top());
    return path;
}

double KindMarkMenuLabel::fadeProgress() const { return fade_->value(); }

void KindMarkMenuLabel::refresh() {
    // begin does nothing when the kind is unchanged, so refresh can be called freely without
    // restarting a fade.
    if (source_.kind) KindMarkFade::begin(kind_, previous_, *fade_, source_.kind(), environment_.reduceMotion);
    setToolTip(helpText_);
    const QString name = source_.name ? QString::fromStdString(source_.name()) : QString();
    // Assistive technologies hear of a change only when the name differs. name_ is stored first,
    // so a listener asking for the value already gets the new one.
    if (name != name_) {
        name_ = name;
        if (QAccessible::isActive()) {
            QAccessibleValueChangeEvent event(this, name_);
            QAccessible::updateAccessibility(&event);
        }
    }
    update();
}

void KindMarkMenuLabel::setHelpText(QString helpText) {
    helpText_ = std::move(helpText);
    // Also reads the kind and name again, not just the tooltip.
    refresh();
}

void KindMarkMenuLabel::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    // Turning on reduced motion ends a running fade at once; without a previous kind paintEvent
    // draws the current one at full opacity.
    if (environment_.reduceMotion) {
        fade_->finish();
        previous_.reset();
    }
    update();
}

// The fixed size set by setMetrics replaces the hint QToolButton would work out from its own
// style.
QSize KindMarkMenuLabel::sizeHint() const { return size(); }

void KindMarkMenuLabel::enterEvent(QEnterEvent* event) {
    hovering_ = true;
    update();
    QToolButton::enterEvent(event);
}

void KindMarkMenuLabel::leaveEvent(QEvent* event) {
    hovering_ = false;
    update();
    QToolButton::leaveEvent(event);
}

void KindMarkMenuLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(0, 0, metrics_.width(), metrics_.height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Painting::primary(environment_, fillOpacity(environment_.colorScheme, hovering_)));
    painter.drawPath(capsule(bounds.width(), bounds.height()));

    KindMarkPainter::Style style;
    style.ink = Painting::resolve(ColorToken::brandGraphic, environment_);
    style.background = Painting::resolve(ColorToken::windowBackground, environment_);
    style.emphasized = KindMarkPainter::isEmphasized(environment_.boldText, environment_.increaseContrast);
    const QRectF mark(metrics_.leadingPadding, (metrics_.height - metrics_.markSize) / 2, metrics_.markSize,
                      metrics_.markSize);
    const double progress = fade_->value();
    // Both marks share the same square with opposite opacities: at a progress of 0.25 the old one
    // is drawn at 0.75 and the new one at 0.25.
    if (previous_ && progress < 1) {
        painter.setOpacity(1 - progress);
        KindMarkPainter::paint(painter, *previous_, mark, style);
    }
    painter.setOpacity(previous_ ? progress : 1);
    KindMarkPainter::paint(painter, kind_, mark, style);
    // Restored so that the chevron does not fade along with the mark.
    painter.setOpacity(1);
    // The old kind is dropped by the first paint after the fade ends, and not before, since the
    // drawing above still needs it.
    if (progress >= 1) previous_.reset();

    QPen pen(Painting::primary(environment_, EditorialType::quietInkOpacity(environment_.increaseContrast)), 1.75,
             Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // For a QRectF, right() is left plus width, so the gap starts exactly at the mark's edge.
    const QRectF chevronBox(mark.right() + metrics_.gap, (metrics_.height - metrics_.chevronHeight) / 2,
                            metrics_.chevronWidth, metrics_.chevronHeight);
    painter.drawPath(chevron(chevronBox));
}

void KindMarkMenuLabel::openMenu() {
    if (!source_.rows) return;
    auto* menu = new QMenu(this);
    // popup() below returns while the menu is still open, so the menu lives on the heap and
    // deletes itself on closing. Each opening builds a new one from fresh rows.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const std::vector<KindMarkMenuRow> rows = source_.rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const KindMarkMenuRow& row = rows[i];
        // Dividers keep their place in the count: with a divider at index 1, the row after it
        // reports 2 to choose.
        if (row.isDivider) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromStdString(row.name));
        // A row without a kind, or whose image could not be rendered, still appears with its name
        // alone.
        if (row.kind)
            if (auto image = KindMarkImage::image(*row.kind, 16, row.tint.resolve(environment_.colorScheme),
                                                  environment_.colorScheme))
                action->setIcon(QIcon(QPixmap::fromImage(*image)));
        action->setCheckable(true);
        action->setChecked(row.isSelected);
        // The index is captured by value and refers to the rows as read when the menu opened.
        // refresh comes after choose so that it picks up the new kind.
        QObject::connect(action, &QAction::triggered, this, [this, i] {
            if (source_.choose) source_.choose(i);
            refresh();
        });
    }
    // Places the menu's top left corner at the label's bottom left.
    menu->popup(mapToGlobal(QPoint(0, height())));
}

} // namespace quillotte
