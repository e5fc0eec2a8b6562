#pragma once

#include "DictationCore/Text/Words/WordDiff.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QWidget>

#include <memory>

class QTextDocument;

namespace quillotte {

class TextBlock;

// How the text the user ended with differs word by word from what the
// speech engine heard: the summary, then (only when a word changed) the
// words, added ones underlined and removed ones struck through in the brand
// graphic colour, wrapping like prose at most 720 points wide. Shows the
// result it is given and stores nothing. Main thread.
class WhatChangedView final : public QWidget, public EnvironmentAware {
public:
    explicit WhatChangedView(WordDiffResult result, QWidget* parent = nullptr);
    ~WhatChangedView() override;

    TextBlock* summary() const { return summary_; }
    // The marked words; nullptr when no word was added or taken out.
    QWidget* markedText() const;
    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override;

private:
    class MarkedText;
    WordDiffResult result_;
    TextBlock* summary_;
    MarkedText* marked_ = nullptr;
};

} // namespace quillotte
