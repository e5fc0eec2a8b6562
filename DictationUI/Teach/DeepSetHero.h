#pragma once

#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Teach/TeachLayout.h"
#include "DictationUI/Teach/TeachScreenCopy.h"

#include <QWidget>

#include <cstdint>
#include <string>

class QHBoxLayout;

namespace quillotte {

// Where the user stands in the deep set: the level and chapter with the
// host's action at the end of that row, the chapter's name, the sentences
// done, a hairline, and the coverage ring with its line. Main thread.
class DeepSetHero final : public QWidget, public EnvironmentAware {
public:
    struct Content {
        std::int64_t level = 1;
        std::int64_t chapter = 1;
        std::string chapterName;
        std::int64_t sentencesDone = 0;
        std::int64_t coveredSounds = 0;
        TeachCourseSize course{300, 60, true};
    };
    // The hero takes `action` (may be null) as its child.
    DeepSetHero(Content content, QWidget* action, QWidget* parent = nullptr);

    TeachScreenCopy copy() const;
    std::string coverageText() const { return TeachScreenCopy::coverage(content_.coveredSounds); }
    void setEnvironment(const ViewEnvironment& environment) override;

private:
    Content content_;
    TeachLayout::EnvironmentStyles styles_;
};

} // namespace quillotte
