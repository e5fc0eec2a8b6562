#include "ZudavavozIze/SettingsWindow/ChordRecorderRow.h"

#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Kit/TextBlock.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

#include <optional>

namespace quillotte {

namespace {

using Modifier = ChordRecorderModel::Modifier;

std::optional<Modifier> modifierOf(int key) {
    switch (key) {
    case Qt::Key_Control: return Modifier::control;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return Modifier::option;
    case Qt::Key_Shift: return Modifier::shift;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R: return Modifier::command;
    default: return std::nullopt;
    }
}

} // namespace

ChordRecorderRow::ChordRecorderRow(const QString& title, std::unique_ptr<ChordRecorderModel> model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
    setObjectName(QStringLiteral("chordRecorder"));
    auto* trailing = new QWidget;
    auto* h = new QHBoxLayout(trailing);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    TextStyle style = EditorialStyles::quietText(13, {});
    style.tabularDigits = true;
    display_ = new TextBlock({}, style, trailing);
    display_->setObjectName(QStringLiteral("chordDisplay"));
    button_ = new QPushButton(trailing);
    button_->setObjectName(QStringLiteral("recordChord"));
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
        held_.clear();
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
        // adding or taking out a held key again changes nothing.
        if (!key->isAutoRepeat() && watched->isWidgetType()) {
            if (auto modifier = modifierOf(key->key())) {
                if (event->type() == QEvent::KeyPress) held_.insert(*modifier);
                else held_.erase(*modifier);
                model_->modifiersChanged(held_);
                redraw();
            }
        }
    }
    return QWidget::eventFilter(watched, event); // never swallowed
}

void ChordRecorderRow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    setRecording(false);
}

} // namespace quillotte
