/*
 * Paints a thin divider and builds the privacy footnote; the divider keeps the last environment it
 * was given and takes its colour from it at paint time.
 */
#include "DictationUI/Teach/VoiceHairline.h"

#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/TextBlock.h"

#include <QPainter>

namespace quillotte {

VoiceHairline::VoiceHairline(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void VoiceHairline::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    update();
}

void VoiceHairline::paintEvent(QPaintEvent*) {
    // The widget is 1 high but just its upper half is filled.
    QPainter(this).fillRect(QRectF(0, 0, width(), 0.5), Painting::primary(environment_, 0.1));
}

TextBlock* makeVoicePrivacyLine(QWidget* parent) {
    return new TextBlock(QString::fromStdString(TeachStrings::text(TeachStrings::Key::scorePrivacy)),
                         EditorialStyles::footnote({}), parent);
}

} // namespace quillotte
