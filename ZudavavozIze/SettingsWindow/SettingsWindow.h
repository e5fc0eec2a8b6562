#pragma once

#include "DictationUI/Kit/EnvironmentAware.h"
#include "ZudavavozIze/SettingsWindow/SettingsPane.h"
#include "ZudavavozIze/SettingsWindow/SettingsWindowModel.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

class AppSettings;
class SidebarRowLabel;

// The settings: a sidebar of the nine panes in three groups and a detail
// column with a header card over the chosen pane, 860 x 600. As a window
// of its own, or as a sheet inside the main window's settings box with a
// Done button (Return presses it). Switching panes builds the new pane
// afresh; the panes' text follows the text-size setting, the header does
// not. Main thread.
class SettingsWindow final : public QWidget, public EnvironmentAware {
public:
    using Build = std::function<QWidget*()>;
    using Builders = std::map<SettingsPane, Build>;

    static constexpr int width = 860;
    static constexpr int height = 600;
    static constexpr int sidebarWidth = 200;

    // A pane without a builder comes from the process's view registry
    // (the dictionary and snippets panes do), else shows the "Not built
    // yet" page. Panes registered there beyond the nine get sidebar rows of
    // their own in the group their entry names. Qt widgets have no view
    // environment to read the composition root from: what the panes read is
    // handed in here.
    SettingsWindow(AppSettings& settings, SettingsWindowModel::Presentation presentation,
                   SettingsWindowModel::Hooks hooks, Builders builders, std::function<void()> onDone = {},
                   QWidget* parent = nullptr);
    ~SettingsWindow() override;

    SettingsWindowModel& model() { return *model_; }
    SettingsPane selectedPane() const { return model_->selection().get(); }
    void select(SettingsPane pane) { model_->select(pane); }
    QWidget* currentPane() const { return pane_; }
    SidebarRowLabel* sidebarRow(SettingsPane pane) const;
    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override;

    // A pane page that only says it is not there yet.
    static QWidget* notBuiltPage(SettingsPane pane);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The registered panes beyond the built-in ones that sit in a group.
    static std::vector<std::string> extraPanes(SettingsPaneGroup group);
    void showExtraPane(const std::string& key);
    void present(const std::string& key, std::string_view title, std::string_view symbol, QWidget* built);
    class Private;
    std::unique_ptr<SettingsWindowModel> model_;
    std::unique_ptr<Private> d;
    QWidget* pane_ = nullptr;
    void showPane(SettingsPane pane);
};

} // namespace quillotte
