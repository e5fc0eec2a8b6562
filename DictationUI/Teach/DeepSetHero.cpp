/*
 * Builds the hero's column of widgets once, in the constructor, and afterwards only restyles it.
 * The words come from copy() and coverageText(), which read content_, so that member has to be
 * filled before the body runs. Each text is registered in styles_ with a function that derives its
 * style, and setEnvironment() applies the new environment through that registry.
 */
#include "DictationUI/Teach/DeepSetHero.h"

#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Teach/CoverageRingView.h"
#include "DictationUI/Teach/TeachLayout.h"
#include "DictationUI/Teach/VoiceHairline.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quillotte {

namespace {
namespace L = TeachLayout;

// styles_.add() takes a function from environment to style, not a finished style, so the style can
// be derived again later.
TextStyle label(const ViewEnvironment& e) { return EditorialStyles::label(e); }
TextStyle pageTitle(const ViewEnvironment& e) { return EditorialStyles::pageTitle(e); }
TextStyle sectionTitle(const ViewEnvironment& e) { return EditorialStyles::sectionTitle(e); }
// The quiet line, on as many lines as the words need.
TextStyle wrappedQuietLine(const ViewEnvironment& e) {
    TextStyle style = EditorialStyles::quietLine(e);
    style.lineLimit = 0;
    return style;
}
} // namespace

DeepSetHero::DeepSetHero(Content content, QWidget* action, QWidget* parent)
    : QWidget(parent), content_(std::move(content)) {
    setObjectName(QStringLiteral("teach.deepSetHero"));
    // A default environment gives the texts their first styles, until setEnvironment() brings
    // another.
    const ViewEnvironment environment;
    const TeachScreenCopy words = copy();
    QVBoxLayout* stack = L::column(this, 16);

    // The eyebrow and the host's action share the first baseline; the action
    // keeps to the trailing edge.
    auto* top = new QWidget(this);
    QHBoxLayout* row = L::row(top, 8);
    // The stretch of 1 against the action's 0 gives the eyebrow the spare width, which is what
    // pushes the action to the edge.
    row->addWidget(styles_.add(L::text(words.eyebrow, {}, top), label, environment), 1, Qt::AlignBaseline);
    if (action) {
        action->setParent(top);
        row->addWidget(action, 0, Qt::AlignBaseline);
    }
    stack->addWidget(top);
    stack->addWidget(styles_.add(L::heading(words.title, {}, this), pageTitle, environment));
    stack->addWidget(styles_.add(L::text(words.line, {}, this), sectionTitle, environment));
    stack->addWidget(new VoiceHairline(this));

    auto* coverage = new QWidget(this);
    QHBoxLayout* ring = L::row(coverage, 16);
    // Ring and line beside it both read coveredSounds, so the two counts agree.
    ring->addWidget(new CoverageRingView(content_.coveredSounds, 44, coverage), 0, Qt::AlignVCenter);
    auto* coverageLine = styles_.add(L::text(coverageText(), {}, coverage), wrappedQuietLine, environment);
    coverageLine->setObjectName(QStringLiteral("teach.deepSetHero.coverage"));
    ring->addWidget(coverageLine, 1, Qt::AlignVCenter);
    stack->addWidget(coverage);
}

void DeepSetHero::setEnvironment(const ViewEnvironment& environment) {
    styles_.apply(environment);
    // Restyled text can need a different height, so the layout has to measure the hero again.
    updateGeometry();
}

TeachScreenCopy DeepSetHero::copy() const {
    return TeachScreenCopy::deepSetHero(content_.level, content_.chapter, content_.chapterName, content_.sentencesDone,
                                        content_.course);
}

} // namespace quillotte
