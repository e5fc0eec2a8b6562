#pragma once

#include "DictationCore/Concurrency/Observable.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Shell/MainWindowSelection.h"
#include "DictationUI/Shell/StatusReadoutState.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>

class QLabel;
class QToolButton;

namespace quillotte {

class AnimatedValue;
class SidebarRowLabel;

// The content of the main window and of the tray's panel: a toolbar (the
// sidebar button and the status readout), the sidebar of seven pages with
// the settings row under it, and the selected page; the settings box lies
// over everything while it is shown in this host. Draws the shared
// selection and writes the choices back to it. The pages and the settings
// box come from the owner's factories, made when they are shown. Main
// thread; the selection outlives the view.
class MainWindowView final : public QWidget, public EnvironmentAware {
public:
    struct Factories {
        // The page of an item; made afresh whenever the page changes
        // (each item has a page of its own).
        std::function<QWidget*(MainWindowItem)> page;
        // The settings box, with the action that closes it.
        std::function<QWidget*(std::function<void()> close)> settingsBox;
        // Tells a page which of its items is selected: at once after it is
        // made, and on a move between history and insights, which keeps the
        // page. May be empty.
        std::function<void(QWidget* page, MainWindowItem item)> showItem;
    };

    static constexpr double toolbarHeight = 52;
    static constexpr double sidebarMinimumWidth = 170;
    static constexpr double sidebarIdealWidth = 190;
    static constexpr double sidebarMaximumWidth = 240;
    static constexpr double rowHeight = 28;
    // The settings row's padding around its label, all of it clickable.
    static constexpr double settingsRowPaddingX = 10;
    static constexpr double settingsRowPaddingY = 8;

    MainWindowView(MainWindowSelection& selection, MainWindowPresenter container, Factories factories,
                   QWidget* parent = nullptr);
    ~MainWindowView() override;

    // A new status cross-fades with the one shown (0.2 s; at once under
    // Reduce Motion).
    void setStatus(const StatusReadoutState& status);
    void setEnvironment(const ViewEnvironment& environment) override;

    // Flips the sidebar (the toolbar button and Ctrl+Alt+S): it fades and its
    // column narrows or widens over 0.2 s, at once under Reduce Motion.
    void toggleSidebar();
    // The settings row: asks for the settings box.
    void showSettings();

    MainWindowPresenter container() const { return container_; }
    QWidget* currentPage() const { return page_; }
    MainWindowItem currentPageKey() const { return pageKey_; }
    QWidget* sidebar() const { return sidebar_; }
    // The settings box while it is shown; none once it has been closed, also
    // while it fades out.
    QWidget* settingsBox() const { return boxLeaving_ ? nullptr : settingsBox_; }
    // The box fading out after it was closed; none otherwise.
    QWidget* leavingSettingsBox() const { return boxLeaving_ ? settingsBox_ : nullptr; }
    // 0 to 1 while a page or the settings box comes in (1 to 0 while the box
    // goes out); 1 at rest.
    double pageEntrance() const;
    double settingsBoxEntrance() const;
    // 1 with the sidebar shown, 0 with it hidden, between while it moves.
    double sidebarReveal() const;
    bool isSidebarMoving() const;
    // Puts the sidebar's motion at `seconds` after its start.
    void seekSidebarForTesting(double seconds);
    QWidget* outgoingPage() const { return outgoingPage_; }
    // Ends the page and settings box motions (renders and tests).
    void finishAnimations();
    // Puts the settings box's entrance at `seconds` after its start.
    void seekSettingsBoxForTesting(double seconds);
    SidebarRowLabel* rowFor(MainWindowItem item) const;
    SidebarRowLabel* settingsRow() const { return settingsRow_; }
    const StatusReadoutState& status() const { return status_; }
    QWidget* statusReadout() const { return readout_; }
    // The window's title in its toolbar: shown in the panel form, whose
    // window has no title bar of its own; none in the main window.
    QLabel* toolbarTitle() const { return toolbarTitle_; }
    // While a new status cross-fades: the old one's picture fading out.
    bool isStatusChanging() const;
    QWidget* outgoingStatus() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar(QWidget* toolbar);
    void stepPageEntrance();
    void stepBoxEntrance();
    void followSidebar(bool collapsed);
    void stepSidebarReveal();
    void buildSidebar();
    void showPage(MainWindowItem item);
    void followSelection();
    void followSettings();
    void removeSettingsBox();
    void placeOverlay();
    void moveSelection(int step);
    void showStatus(const StatusReadoutState& status, bool crossFades);
    void stepStatusFade();

    MainWindowSelection& selection_;
    MainWindowPresenter container_;
    Factories factories_;
    ViewEnvironment environment_;
    QWidget* sidebar_ = nullptr;
    QWidget* detail_ = nullptr;
    QWidget* page_ = nullptr;
    // The page being replaced, fading out over the new one's entrance.
    QWidget* outgoingPage_ = nullptr;
    AnimatedValue* pageEntrance_ = nullptr;
    // The settings box's entrance: a fade with a scale from 0.98.
    AnimatedValue* boxEntrance_ = nullptr;
    AnimatedValue* sidebarReveal_ = nullptr;
    MainWindowItem pageKey_ = MainWindowItem::home;
    bool hasPage_ = false;
    QWidget* body_ = nullptr;
    QWidget* settingsBox_ = nullptr;
    QWidget* scrim_ = nullptr;
    // The box and its backdrop are fading out.
    bool boxLeaving_ = false;
    SidebarRowLabel* settingsRow_ = nullptr;
    std::map<MainWindowItem, SidebarRowLabel*> rows_;
    QLabel* toolbarTitle_ = nullptr;
    QWidget* readout_ = nullptr;
    QLabel* readoutSymbol_ = nullptr;
    QLabel* readoutTitle_ = nullptr;
    QLabel* readoutGhost_ = nullptr;
    AnimatedValue* readoutFade_ = nullptr;
    QToolButton* sidebarButton_ = nullptr;
    StatusReadoutState status_;
    std::vector<Subscription> subscriptions_;
};

} // namespace quillotte
