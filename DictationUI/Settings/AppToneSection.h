#pragma once

#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Settings/AppToneListContent.h"

#include <QWidget>

#include <functional>

class QToolButton;
class QVBoxLayout;

namespace quillotte {

class RebuildWhenNoButtonIsDown;
class SettingsSection;

// The "Per app" section of the Clean-up pane: one row per application with
// a tone of its own (icon, name, tone, a "Change" menu of the tones and a
// remove button), or a note when there is none, then the "Add an app" row.
// Draws the content it is given (once no button of it is down) and reports
// choices by position. Main thread.
class AppToneSection final : public QWidget, public EnvironmentAware {
public:
    struct Actions {
        std::function<void(std::size_t row, std::size_t tone)> changeTone;
        std::function<void(std::size_t row)> remove;
        std::function<void(std::size_t addable)> add;
    };

    AppToneSection(AppToneListContent content, Actions actions, QWidget* parent = nullptr);

    void setContent(AppToneListContent content);
    const AppToneListContent& content() const { return content_; }
    // The "Change" menu of a row and the "Add…" menu, for tests.
    QToolButton* changeButton(std::size_t row) const;
    QToolButton* removeButton(std::size_t row) const;
    QToolButton* addButton() const { return add_; }

    void setEnvironment(const ViewEnvironment& environment) override;

private:
    void rebuild();
    AppToneListContent content_;
    Actions actions_;
    ViewEnvironment environment_;
    QVBoxLayout* layout_;
    SettingsSection* section_ = nullptr;
    std::vector<QToolButton*> changes_;
    std::vector<QToolButton*> removes_;
    QToolButton* add_ = nullptr;
    RebuildWhenNoButtonIsDown* deferredRebuild_;
};

} // namespace quillotte
