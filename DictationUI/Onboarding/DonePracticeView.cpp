/*
 * Builds the practice field in layers, a painted ground, a transparent editor and a prompt over
 * it, with the waveform strip above. Each text change spaces the lines and then shows or hides the
 * prompt. Changes of listening, waveform or environment are stored first and end in refreshStrip,
 * which reads the stored values, so these setters can come in any order.
 */
#include "DictationUI/Onboarding/DonePracticeView.h"

#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Onboarding/SetupStepLook.h"
#include "DictationUI/Pill/WaveformView.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace quillotte {

namespace {

// The editor's ground: a rounded rectangle with 10-point continuous corners,
// filled, and stroked 1 point inside its edge.
class FieldGround final : public QWidget {
public:
    using QWidget::QWidget;
    void setColors(QColor fill, QColor stroke) {
        fill_ = fill;
        stroke_ = stroke;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds(rect());
        painter.fillPath(RoundedShapes::continuous(bounds, 10), fill_);
        painter.setPen(QPen(stroke_, 1));
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on its path, so half a point of inset keeps the 1-point line within
        // the edge, and the radius shrinks by the same half, from 10 to 9.5.
        painter.drawPath(RoundedShapes::continuous(bounds.adjusted(0.5, 0.5, -0.5, -0.5), 9.5));
    }

private:
    QColor fill_;
    QColor stroke_;
};

} // namespace

DonePracticeView::DonePracticeView(const DonePracticeState& state, QWidget* parent) : QWidget(parent) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    // The host keeps its 20 points of height while the strip is hidden, so the field below does
    // not jump when listening starts or ends.
    auto* stripHost = new QWidget(this);
    stripHost->setFixedHeight(stripHeight);
    strip_ = new WaveformView(stripHost);
    strip_->setFixedHeight(stripHeight);
    strip_->hide();
    stack->addWidget(stripHost);

    auto* field = new FieldGround(this);
    field->setObjectName(QStringLiteral("practiceField"));
    field->setFixedSize(editorWidth, editorHeight);
    editor_ = new QTextEdit(field);
    editor_->setAcceptRichText(false);
    editor_->setGeometry(0, 0, editorWidth, editorHeight);
    editor_->setAccessibleName(QString::fromStdString(state.label));
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->document()->setDocumentMargin(8);
    prompt_ = new TextBlock(QString::fromStdString(state.prompt), {}, field);
    // Clicks on the prompt reach the editor under it.
    prompt_->setAttribute(Qt::WA_TransparentForMouseEvents);
    prompt_->move(13, 16);
    // 434 points wide, which leaves 13 on either side of the 460-point field.
    prompt_->resize(editorWidth - 26, 40);
    stack->addWidget(field, 0, Qt::AlignLeft);
    // Spacing the lines changes the document too, so this can run again from inside spaceLines;
    // that pass finds the paragraphs spaced and stops there.
    connect(editor_, &QTextEdit::textChanged, this, [this] {
        spaceLines();
        refreshPrompt();
    });

    // Comes after the editor, the prompt and the strip are made, since it styles all three.
    setEnvironment({});
    refreshStrip();
}

DonePracticeView::~DonePracticeView() = default;

void DonePracticeView::setListening(bool listening) {
    isListening_ = listening;
    refreshStrip();
}

void DonePracticeView::setWaveform(const WaveformSampleBuffer& buffer) {
    waveform_ = buffer;
    refreshStrip();
}

// isHidden reads the widget's own flag, so the answer holds even while the window around it is off
// screen.
bool DonePracticeView::showsPrompt() const { return !prompt_->isHidden(); }
bool DonePracticeView::showsWaveform() const { return !strip_->isHidden(); }

void DonePracticeView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    const double body = SetupStepLook::bodySize(environment.readingScale);
    QFont font = Painting::font(EditorialStyles::system(body));
    editor_->setFont(font);
    // Set before spaceLines, which compares the paragraphs with it: a body of 16 gives 8.
    lineSpacing_ = body * 0.5;
    spaceLines();
    const QColor fill = Painting::primary(environment, 0.05);
    const QColor stroke = Painting::resolve(ColorToken::separator, environment);
    if (auto* ground = dynamic_cast<FieldGround*>(editor_->parentWidget())) ground->setColors(fill, stroke);
    // The transparent background lets the painted ground show through, and HexArgb keeps the alpha
    // of the text colour.
    editor_->setStyleSheet(
        QStringLiteral("QTextEdit { background: transparent; border: none; color: %1; padding: 0px; }")
            .arg(Painting::primary(environment).name(QColor::HexArgb)));
    TextStyle prompt = EditorialStyles::system(body);
    prompt.lineLimit = 2;
    prompt_->setStyle(prompt);
    prompt_->setColor(Painting::primary(environment, 0.45));
    prompt_->setEnvironment(environment);
    refreshStrip();
}

void DonePracticeView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The focus goes to the editor the moment it is shown, so a dictation made
    // without a click lands here.
    editor_->setFocus(Qt::OtherFocusReason);
    // Asks again once the event loop runs, after the rest of the showing is done. With the editor
    // as context, the call is dropped if the editor is destroyed first.
    QTimer::singleShot(0, editor_, [editor = editor_] { editor->setFocus(Qt::OtherFocusReason); });
}

// A paragraph typed, pasted or set anew starts without the spacing; it is
// given it here, in the edit that made it, so an undo takes both back.
void DonePracticeView::spaceLines() {
    QTextDocument* document = editor_->document();
    bool spaced = true;
    // Stops at the first paragraph without the current spacing; one is enough to format the whole
    // document again.
    for (QTextBlock block = document->begin(); block.isValid() && spaced; block = block.next())
        spaced = block.blockFormat().lineHeightType() == QTextBlockFormat::LineDistanceHeight &&
                 block.blockFormat().lineHeight() == lineSpacing_;
    if (spaced) return;
    QTextCursor cursor(document);
    cursor.joinPreviousEditBlock();
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(lineSpacing_, QTextBlockFormat::LineDistanceHeight);
    // Merging changes the line height alone and keeps the other paragraph settings.
    cursor.mergeBlockFormat(format);
    cursor.endEditBlock();
}

void DonePracticeView::refreshPrompt() { prompt_->setVisible(editor_->document()->isEmpty()); }

void DonePracticeView::refreshStrip() {
    if (isListening_ && waveform_) {
        WaveformFrame frame;
        frame.buffer = *waveform_;
        frame.isActive = true;
        frame.scale = 1.0;
        frame.fillsWidth = false;
        frame.stillsUnderReduceMotion = false;
        frame.work = WaveformWork::none;
        frame.reduceMotion = environment_.reduceMotion;
        strip_->setFrame(frame, Painting::resolve(ColorToken::brandFill, environment_));
        // The host has no layout, so the strip gets its width here, from the hint asked for after
        // the new frame is set.
        strip_->resize(strip_->sizeHint().width(), stripHeight);
    }
    // Follows listening alone: before the first waveform arrives the strip is shown without a
    // frame from here.
    strip_->setVisible(isListening_);
}

} // namespace quillotte
