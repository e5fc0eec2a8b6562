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
} // namespace

DeepSetHero::DeepSetHero(Content content, QWidget* action, QWidget* parent)
    : QWidget(parent), content_(std::move(content)) {
    setObjectName(QStringLiteral("teach.deepSetHero"));
    const ViewEnvironment environment;
    const TeachScreenCopy words = copy();
    QVBoxLayout* stack = L::column(this, 16);

    // The eyebrow and the host's action share the first baseline; the action
    // keeps to the trailing edge.
    auto* top = new QWidget(this);
    QHBoxLayout* row = L::row(top, 8);
    row->addWidget(L::text(words.eyebrow, EditorialStyles::label(environment), top), 1, Qt::AlignBaseline);
    if (action) {
        action->setParent(top);
        row->addWidget(action, 0, Qt::AlignBaseline);
    }
    stack->addWidget(top);
    stack->addWidget(L::heading(words.title, EditorialStyles::pageTitle(environment), this));
    stack->addWidget(L::text(words.line, EditorialStyles::sectionTitle(environment), this));
    stack->addWidget(new VoiceHairline(this));

    auto* coverage = new QWidget(this);
    QHBoxLayout* ring = L::row(coverage, 16);
    ring->addWidget(new CoverageRingView(content_.coveredSounds, 44, coverage), 0, Qt::AlignVCenter);
    ring->addWidget(L::text(coverageText(), EditorialStyles::quietLine(environment), coverage), 1, Qt::AlignVCenter);
    stack->addWidget(coverage);
}

TeachScreenCopy DeepSetHero::copy() const {
    return TeachScreenCopy::deepSetHero(content_.level, content_.chapter, content_.chapterName, content_.sentencesDone,
                                        content_.course);
}

} // namespace quillotte
