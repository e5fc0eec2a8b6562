/*
 * Lays out the share dialog and carries out its two exports. The constructor renders the card once
 * into an optional image, and that one image feeds the preview, the PNG file and the clipboard, so
 * they cannot differ. Without an image the dialog still opens, with an empty preview and with
 * saving and copying disabled. A press on the save button leads through chooseFile to
 * saveChosenFile and on to savePicture, and the result comes back as the text and visibility of
 * the red problem line.
 */
#include "DictationUI/Insights/StreakSharePanel.h"

#include "DictationUI/Kit/RoundedShapes.h"

#include "DictationCore/Insights/Support/NumberFormat.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Kit/ExportedFile.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Share/StreakShareCard.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace quillotte {

using EditorialType::footerFontSize;
using EditorialType::quietInkOpacity;
using Fonts::systemFont;
using Painting::primary;
using Painting::resolve;

// Joins the grouped number and the caption with one space. The result is the window title, the
// preview's accessible name and the suggested file name, so new wording here shows in all three.
QString StreakSharePanel::shareTitle(const ShareCardContent& content, std::string_view locale) {
    return QString::fromStdString(NumberFormat::grouped(content.number(), locale) + " " + content.caption());
}

// content_ has to stay declared before picture_ in the class: members are initialized in
// declaration order, and the render reads content_ after the argument has been moved into it.
StreakSharePanel::StreakSharePanel(ShareCardContent content, const ViewEnvironment& e, QWidget* parent)
    : QDialog(parent), content_(std::move(content)), picture_(ShareCardRenderer::render(content_)) {
    setObjectName("streakSharePanel");
    setWindowTitle(shareTitle(content_, e.locale));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(20, 20, 20, 20);
    v->setSpacing(16);

    auto* preview = new QLabel;
    preview->setObjectName("sharePreview");
    preview->setFixedSize(216, 216);
    if (picture_) {
        // Two pixels for each point of the 216-point label, so at most 432 by 432. The aspect
        // ratio is kept, so a card that is not square ends up shorter on one side.
        QImage scaled = picture_->scaled(216 * 2, 216 * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QImage rounded(scaled.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and the clip below leaves the corners unpainted, so
        // they must be cleared first.
        rounded.fill(Qt::transparent);
        QPainter p(&rounded);
        p.setRenderHint(QPainter::Antialiasing);
        // 14 points at the preview's scale of 2, on continuous corners.
        p.setClipPath(RoundedShapes::continuous(QRectF(rounded.rect()), 28));
        p.drawImage(0, 0, scaled);
        p.end();
        // Set after the drawing, which counts in raw pixels: 432 pixels now show as 216 points.
        // Set earlier, the ratio would also scale the painter's coordinates.
        rounded.setDevicePixelRatio(2);
        preview->setPixmap(QPixmap::fromImage(rounded));
    }
    preview->setAccessibleName(shareTitle(content_, e.locale));
    v->addWidget(preview, 0, Qt::AlignHCenter);

    TextStyle note = EditorialStyles::quietText(footerFontSize(e.readingScale), e);
    auto* noteText =
        new TextBlock(QStringLiteral("A picture with the number and the name. Nothing you said is in it."), note);
    noteText->setAlignment(Qt::AlignHCenter);
    v->addWidget(noteText);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto* save = new QuietButton(QStringLiteral("Save as PNG…"), false, "square.and.arrow.up");
    save->setObjectName("savePicture");
    save->setEnabled(picture_.has_value());
    connect(save, &QAbstractButton::clicked, this, [this] { chooseFile(); });
    save_ = save;
    buttons->addWidget(save);
    auto* copy = new QuietButton(QStringLiteral("Copy image"));
    copy->setObjectName("copyPicture");
    copy->setEnabled(picture_.has_value());
    connect(copy, &QAbstractButton::clicked, this, [this] { (void)copyPicture(); });
    copy_ = copy;
    buttons->addWidget(copy);
    auto* done = new EditorialProminentButton(QStringLiteral("Done"));
    done->setObjectName("shareDone");
    connect(done, &QAbstractButton::clicked, this, &QDialog::accept);
    done_ = done;
    buttons->addWidget(done);
    buttons->addStretch(1);
    v->addLayout(buttons);

    // Said only when a save failed; the panel stays open for another try.
    problem_ = new TextBlock(QString(), note);
    problem_->setObjectName("saveProblem");
    problem_->setAlignment(Qt::AlignHCenter);
    problem_->setColor(resolve(ColorToken::systemRed, e));
    problem_->hide();
    v->addWidget(problem_);
}

bool StreakSharePanel::saveChosenFile(const QString& path) {
    const bool saved = savePicture(path);
    problem_->setText(saved ? QString() : QString::fromLatin1(cannotSaveText));
    // A hidden widget takes no room in the layout, so the line leaves no gap while there is
    // nothing to say.
    problem_->setVisible(!saved);
    return saved;
}

bool StreakSharePanel::savePicture(const QString& path) const {
    if (!picture_ || path.isEmpty()) return false;
    // Made before the write and finished only after the write succeeded; a failed save returns
    // without calling finish().
    const ExportedFile exported(path.toStdString());
    if (!picture_->save(path, "PNG")) return false;
    exported.finish();
    return true;
}

bool StreakSharePanel::copyPicture() const {
    if (!picture_) return false;
    QGuiApplication::clipboard()->setImage(*picture_);
    return true;
}

void StreakSharePanel::chooseFile() {
    // The dialog outlives this function, because open() returns at once; hence the heap object
    // that deletes itself on closing.
    auto* dialog = new QFileDialog(this, QStringLiteral("Save the picture"),
                                   QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + "/" +
                                       shareTitle(content_, {}) + ".png",
                                   QStringLiteral("PNG image (*.png)"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // A name typed as "streak" is saved as "streak.png". The suffix does not choose the format:
    // savePicture asks for PNG whatever the path ends in.
    dialog->setDefaultSuffix(QStringLiteral("png"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Emitted only when a file is accepted, so cancelling writes nothing and leaves an earlier
    // problem line as it was.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) { (void)saveChosenFile(path); });
    dialog->open();
}

} // namespace quillotte
