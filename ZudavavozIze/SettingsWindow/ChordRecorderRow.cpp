#include "ZudavavozIze/SettingsWindow/ChordRecorderRow.h"

#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Kit/ControlSize.h"
#include "DictationUI/Kit/TextBlock.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

#include <set>

namespace quillotte {

namespace {

using Modifier = ChordRecorderModel::Modifier;

bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Shift:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

// The modifiers held once the event has happened. QKeyEvent::modifiers()
// already counts a Shift, Control, Alt, AltGr or Meta key in its own event;
// the Super keys arrive as keys of their own without the Meta flag.
std::set<Modifier> heldAfter(const QKeyEvent& event) {
    Qt::KeyboardModifiers flags = event.modifiers();
    if (event.key() == Qt::Key_Super_L || event.key() == Qt::Key_Super_R) {
        if (event.type() == QEvent::KeyPress)
            flags |= Qt::MetaModifier;
        else
            flags &= ~Qt::MetaModifier;
    }
    // Qt reports no fn flag (the key seldom reaches the desktop), so a chord recorded here never holds fn.
    std::set<Modifier> held;
    if (flags & Qt::ControlModifier) held.insert(Modifier::control);
    if (flags & (Qt::AltModifier | Qt::GroupSwitchModifier)) held.insert(Modifier::option);
    if (flags & Qt::ShiftModifier) held.insert(Modifier::shift);
    if (flags & Qt::MetaModifier) held.insert(Modifier::command);
    return held;
}

TextStyle displayStyle(const ViewEnvironment& environment) {
    TextStyle style = EditorialStyles::quietText(13, environment);
    style.tabularDigits = true;
    return style;
}

} // namespace

ChordRecorderRow::ChordRecorderRow(const QString& title, std::unique_ptr<ChordRecorderModel> model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
    setObjectName(QStringLiteral("chordRecorder"));
    auto* trailing = new QWidget;
    auto* h = new QHBoxLayout(trailing);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    display_ = new TextBlock({}, displayStyle({}), trailing);
    display_->setObjectName(QStringLiteral("chordDisplay"));
    button_ = new QPushButton(trailing);
    button_->setObjectName(QStringLiteral("recordChord"));
    ControlSize::makeSmall(*button_);
    connect(button_, &QPushButton::clicked, this, [this] { setRecording(!model_->isRecording()); });
    h->addWidget(display_);
    h->addWidget(button_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new EditorialRow(title, std::nullopt, trailing));
    redraw();
}

ChordRecorderRow::~ChordRecorderRow() { setRecording(false); }

void ChordRecorderRow::setRecording(bool on) {
    if (on == model_->isRecording()) return;
    if (on) {
        model_->start();
        qApp->installEventFilter(this);
    } else {
        model_->stop();
        qApp->removeEventFilter(this);
    }
    redraw();
}

void ChordRecorderRow::redraw() {
    display_->setText(QString::fromStdString(model_->displayText()));
    const bool recording = model_->isRecording();
    button_->setText(recording ? QStringLiteral("Stop") : QStringLiteral("Record"));
    button_->setAccessibleName(recording ? QStringLiteral("Stop recording the chord")
                                         : QStringLiteral("Record a new chord"));
}

bool ChordRecorderRow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The same event reaches the filter once per object on its way up;
        // it says the same set each time.
        if (!key->isAutoRepeat() && watched->isWidgetType() && isModifierKey(key->key())) {
            model_->modifiersChanged(heldAfter(*key));
            redraw();
        }
    }
    return QWidget::eventFilter(watched, event); // never swallowed
}

void ChordRecorderRow::setEnvironment(const ViewEnvironment& environment) {
    display_->setStyle(displayStyle(environment));
}

void ChordRecorderRow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    setRecording(false);
}

} // namespace quillotte
