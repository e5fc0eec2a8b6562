/*
 * Builds a form around one text field and turns its content into a score or a refusal. Each edit
 * clears the refusal, sets whether the confirm button and the window's Return key work, and
 * reports the text to the host. The button, the Return key and the field's own submit all end in
 * read(), which decodes the field and either shows a message through setMessage() or calls the
 * host.
 */
#include "DictationUI/Teach/VoiceCodeImportView.h"

#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Teach/TeachLayout.h"
#include "DictationUI/Teach/VoiceButtonRank.h"
#include "DictationUI/Teach/VoiceHairline.h"
#include "DictationUI/Teach/VoiceReturnKey.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quillotte {

namespace {
using Key = TeachStrings::Key;
namespace L = TeachLayout;

// Spaces, tabs and line breaks alone count as blank, so they leave the button and the Return key
// disabled.
bool isBlank(const QString& text) { return text.trimmed().isEmpty(); }
} // namespace

std::string VoiceCodeMessage::text(const VoiceCodeError& error) {
    if (error.is<VoiceCodeError::NewerVersion>()) return TeachStrings::text(Key::codeErrorNewer);
    if (error.is<VoiceCodeError::NotACode>()) return TeachStrings::text(Key::codeErrorNotACode);
    if (error.is<VoiceCodeError::Mangled>()) return TeachStrings::text(Key::codeErrorMangled);
    // Whatever is none of the three kinds above gets the general unreadable text.
    return TeachStrings::text(Key::codeErrorUnreadable);
}

VoiceCodeImportView::VoiceCodeImportView(std::string text, bool canScan, Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("voice.import"));
    // The first styling uses a default environment; setEnvironment() later applies the real one to
    // whatever was registered in styles_.
    const ViewEnvironment environment;
    QVBoxLayout* stack = L::column(this, 16);
    stack->addWidget(
        styles_.add(L::text(TeachStrings::text(Key::compareImportEyebrow), {}, this), L::eyebrowStyle, environment));
    stack->addWidget(styles_.add(L::heading(TeachStrings::text(Key::compareImportTitle), {}, this),
                                 EditorialStyles::pageTitle, environment));
    stack->addWidget(styles_.add(L::text(TeachStrings::text(Key::compareImportLine), {}, this),
                                 EditorialStyles::sectionTitle, environment));
    stack->addWidget(
        styles_.add(L::text(TeachStrings::text(Key::scoreWhatItHolds), {}, this), L::readingStyle, environment));

    // The starting text is given before textChanged is connected, so the host is not told about
    // its own text. For the same reason the enabled state has to be set by hand at the end of this
    // constructor. The handler uses confirm_ and returnKey_, so the field's text must not change
    // before both exist.
    field_ = new QLineEdit(QString::fromStdString(text), this);
    field_->setObjectName(QStringLiteral("voice.import.code"));
    field_->setPlaceholderText(QString::fromStdString(TeachStrings::text(Key::compareImportField)));
    field_->setFont(Fonts::monospacedFont(13));
    connect(field_, &QLineEdit::textChanged, this, &VoiceCodeImportView::textChanged);
    connect(field_, &QLineEdit::returnPressed, this, &VoiceCodeImportView::read);
    stack->addWidget(field_);

    refusal_ = new QWidget(this);
    QHBoxLayout* refusalRow = L::row(refusal_, 6);
    refusalIcon_ = new QLabel(refusal_);
    refusalRow->addWidget(refusalIcon_, 0, Qt::AlignTop);
    refusalText_ = styles_.add(L::text({}, {}, refusal_), L::readingStyle, environment);
    // Needs both refusalIcon_ and refusalText_, and follows the registration in styles_ so that
    // the alert colour is set after the reading style.
    paintRefusal(environment);
    refusalText_->setObjectName(QStringLiteral("voice.import.message"));
    refusalRow->addWidget(refusalText_, 1);
    refusal_->hide();
    stack->addWidget(refusal_);

    // Both conditions are needed: canScan without a callback still shows the no-camera line, and
    // scan_ then stays null, which is what showsScanButton() tests.
    if (canScan && actions_.onScan) {
        scan_ = makeVoiceButton(VoiceButtonRank::quiet, TeachStrings::text(Key::compareImportScan), this);
        scan_->setObjectName(QStringLiteral("voice.import.scan"));
        connect(scan_, &QAbstractButton::clicked, this, [this] { actions_.onScan(); });
        stack->addWidget(scan_, 0, Qt::AlignLeft);
    } else {
        stack->addWidget(styles_.add(L::text(TeachStrings::text(Key::compareImportNoCamera), {}, this),
                                     EditorialStyles::footnote, environment));
    }
    stack->addWidget(new VoiceHairline(this));
    stack->addWidget(styles_.add(makeVoicePrivacyLine(this), EditorialStyles::footnote, environment));
    confirm_ = makeVoiceButton(VoiceButtonRank::bordered, TeachStrings::text(Key::compareImportPaste), this);
    confirm_->setObjectName(QStringLiteral("voice.import.confirm"));
    connect(confirm_, &QAbstractButton::clicked, this, &VoiceCodeImportView::read);
    stack->addWidget(confirm_, 0, Qt::AlignLeft);
    // While the field holds something the window's Return runs Read, also
    // when the field has focus: the field does not claim Return, so the key
    // never reaches it then. A blank field's Return (this one disabled)
    // reaches the field, which submits.
    returnKey_ = new VoiceReturnKey(this, [this] { read(); });
    const bool blank = isBlank(field_->text());
    confirm_->setEnabled(!blank);
    returnKey_->setEnabled(!blank);
}

// The icon is a pixmap with its colour and pixel ratio baked in, so it has to be rendered again
// whenever the environment changes.
void VoiceCodeImportView::paintRefusal(const ViewEnvironment& environment) {
    const QColor alert = Painting::resolve(EditorialColors::alertInk(), environment);
    refusalIcon_->setPixmap(QPixmap::fromImage(
        SymbolImage::render("exclamationmark.triangle", SymbolImage::sizeFor(13), alert, devicePixelRatioF())));
    refusalText_->setColor(alert);
}

void VoiceCodeImportView::setEnvironment(const ViewEnvironment& environment) {
    styles_.apply(environment);
    // Comes after apply(), since refusalText_ is also registered there with the plain reading
    // style and the alert colour must have the last word.
    paintRefusal(environment);
    updateGeometry();
}

void VoiceCodeImportView::textChanged(const QString& text) {
    // A refusal speaks of the text that was read, so it goes as soon as that text is edited.
    setMessage(std::nullopt);
    const bool blank = isBlank(text);
    confirm_->setEnabled(!blank);
    returnKey_->setEnabled(!blank);
    if (actions_.onText) actions_.onText(text.toStdString());
}

// A refused code leaves the field as it is and does not reach the host. On success the old message
// is cleared first and the host is called last, when the view has nothing left to do.
void VoiceCodeImportView::read() {
    const tl::expected<VoiceScore, VoiceCodeError> score = VoiceCode::decode(field_->text().toStdString());
    if (!score) {
        setMessage(VoiceCodeMessage::text(score.error()));
        return;
    }
    setMessage(std::nullopt);
    if (actions_.onRead) actions_.onRead(*score);
}

void VoiceCodeImportView::setMessage(std::optional<std::string> message) {
    // message_, the label and the row's visibility change together here, so message() agrees with
    // what is shown. None empties the label and hides the whole row, icon included.
    message_ = std::move(message);
    refusalText_->setText(QString::fromStdString(message_.value_or(std::string())));
    refusal_->setVisible(message_.has_value());
}

} // namespace quillotte
