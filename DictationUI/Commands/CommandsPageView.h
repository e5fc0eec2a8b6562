#pragma once

#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Subscription.h"
#include "DictationUI/Commands/CommandsPageContent.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace quillotte {

class DisclosureButton;
class EditorialPage;
class TextBlock;

// The Commands page: a header card, the sections of what can be said, the
// emoji names folded away under the emoji row, and a closing note. Draws the
// content it observes; whether the emoji names are open is its own state,
// kept while the page lives. Main thread.
class CommandsPageView final : public QWidget, public EnvironmentAware {
public:
    CommandsPageView(Observable<CommandsPageContent>& content, std::function<void()> openDictionary,
                     QWidget* parent = nullptr);

    bool emojiNamesOpen() const { return emojiOpen_; }
    void setEmojiNamesOpen(bool open);
    DisclosureButton* emojiNamesToggle() const { return emojiToggle_; }
    // The sections on screen, top to bottom (the header card and the closing
    // text aside).
    int sectionCount() const { return static_cast<int>(sections_.size()); }
    QWidget* section(int index) const { return sections_.at(std::size_t(index)); }

    void setEnvironment(const ViewEnvironment& environment) override;

private:
    void rebuild(const CommandsPageContent& content);
    QWidget* row(const CommandsPageContent::Row& row);
    QWidget* emojiNames(const CommandsPageContent& content);

    Observable<CommandsPageContent>& content_;
    std::function<void()> openDictionary_;
    ViewEnvironment environment_;
    EditorialPage* page_;
    QWidget* holder_;
    QVBoxLayout* holderLayout_;
    std::vector<QWidget*> sections_;
    TextBlock* lede_ = nullptr;
    TextBlock* closing_ = nullptr;
    DisclosureButton* emojiToggle_ = nullptr;
    QWidget* emojiBody_ = nullptr;
    bool emojiOpen_ = false;
    Subscription watch_;
};

} // namespace quillotte
