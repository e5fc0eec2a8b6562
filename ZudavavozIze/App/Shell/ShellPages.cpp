/*
 * Supplies the main window view with its pages, its settings box and the retitling of a shared
 * page. For a page the registry is asked first, and a titled empty page stands in when it gives
 * nothing. The settings box works the same way: an installed sheet maker comes first, and the box
 * built here is the fallback. Page titles are found again by the object name "pageTitle", which
 * ties the builders and the retitling together.
 */
#include "ZudavavozIze/App/Shell/ShellPages.h"

#include "ZudavavozIze/App/Shell/ShellPageRegistry.h"

#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Shell/SidebarEntry.h"
#include "ZudavavozIze/Presentation/PresentationSettingsSection.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/Settings/SettingsPaneRegistry.h"
#include "ZudavavozIze/Settings/SettingsPaneWindow.h"
#include "ZudavavozIze/SettingsWindow/SettingsWindowInstall.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quillotte {

namespace {

const char* emptyDetail(MainWindowItem page) {
    switch (page) {
    case MainWindowItem::home:
        return "Today's words, your goal and your recent dictations will show here.";
    case MainWindowItem::history:
    case MainWindowItem::insights:
        return "Your dictations, day by day, and what they add up to will show here.";
    case MainWindowItem::voice:
        return "Teaching Quillotte your voice will start here.";
    case MainWindowItem::rules:
        return "The rules that tidy up each kind of writing will show here.";
    case MainWindowItem::kinds:
        return "The kinds of writing, and kinds of your own, will show here.";
    case MainWindowItem::commands:
        return "The spoken commands you can use will show here.";
    }
    // Reached only by a value outside the cases above. The switch has no default, so compilers can
    // warn when a new page is left out.
    return "";
}

QWidget* emptyPage(MainWindowItem page) {
    EditorialPageLayout layout;
    auto* result = new EditorialPage(layout);
    ViewEnvironment environment;
    auto* title =
        new TextBlock(QString::fromLatin1(ShellPages::titleOf(page)), EditorialStyles::pageTitle(environment));
    // The name is what showItem searches for; without it the title would not change when another
    // item shares the page.
    title->setObjectName("pageTitle");
    result->addContent(title);
    result->addContent(
        new EditorialEmptyState(QStringLiteral("Nothing here yet"), QString::fromLatin1(emptyDetail(page))));
    return result;
}

// The rounded box the settings show in.
class SettingsBoxFrame final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // Inset by half a pixel so that the one-pixel outline, drawn centred on the path, stays
        // inside the widget. For a box 100 wide the path runs from 0.5 to 99.5 and the outline
        // covers 0 to 100.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
        // Filled before the outline is drawn, or the fill would cover the line's inner half.
        painter.fillPath(path, palette().window());
        painter.setPen(QColor(0, 0, 0, 40));
        painter.drawPath(path);
    }
};

QWidget* settingsBox(AppSettings& settings, std::function<void()> close) {
    auto* box = new SettingsBoxFrame;
    box->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(28, 24, 28, 24);
    layout->setSpacing(10);
    ViewEnvironment environment;
    layout->addWidget(new TextBlock(QStringLiteral("Settings"), EditorialStyles::pageTitle(environment)));
    layout->addWidget(
        new TextBlock(QString::fromLatin1(PresentationSettingsSection::label), EditorialStyles::label(environment)));
    // Shared because the click handlers below use the section after this function has returned;
    // their connections keep it alive.
    auto section = std::make_shared<PresentationSettingsSection>(settings);
    // Made before the loop because every radio button's handler captures it, though it is placed
    // only under the dockWindow row.
    auto* keep = new QCheckBox;
    for (const auto& row : section->radioRows()) {
        auto* radio = new QRadioButton(QString::fromStdString(row.title));
        radio->setObjectName(QString::fromLatin1(caseName(row.mode).data()));
        radio->setChecked(row.isSelected);
        const AppPresentationMode mode = row.mode;
        // Listens to clicked, which setChecked does not emit, so showing the stored mode does not
        // choose it again. The mode is chosen first, and the switch's enabled state is read
        // afterwards because it can depend on that choice.
        QObject::connect(radio, &QRadioButton::clicked, box, [section, keep, mode] {
            section->choose(mode);
            keep->setEnabled(section->keepIconSwitch().isEnabled);
        });
        // The layout makes the box the button's parent. Radio buttons with the same parent exclude
        // each other, so no button group is needed.
        layout->addWidget(radio);
        auto* detail = new TextBlock(QString::fromStdString(row.detail), EditorialStyles::footerText(environment));
        detail->setContentsMargins(int(PresentationSettingsSection::switchIndent), 0, 0, 0);
        layout->addWidget(detail);
        if (mode == AppPresentationMode::dockWindow) {
            const auto toggle = section->keepIconSwitch();
            keep->setText(QString::fromStdString(toggle.title));
            keep->setObjectName("keepsTrayIcon");
            // Set before toggled is connected; the other way round, showing the stored state would
            // write it back through setKeepsIcon.
            keep->setChecked(toggle.isOn);
            keep->setEnabled(toggle.isEnabled);
            QObject::connect(keep, &QCheckBox::toggled, box, [section](bool on) { section->setKeepsIcon(on); });
            auto* indented = new QWidget;
            auto* h = new QHBoxLayout(indented);
            h->setContentsMargins(int(PresentationSettingsSection::switchIndent), 0, 0, 0);
            h->addWidget(keep);
            layout->addWidget(indented);
        }
    }
    layout->addWidget(new TextBlock(QString::fromLatin1(PresentationSettingsSection::footer),
                                    EditorialStyles::footerText(environment)));
    // The personalization panes, each in a window of its own for now.
    for (const auto& key : SettingsPaneRegistry::shared().keys()) {
        auto* open = new QuietButton(QString::fromStdString(SettingsPaneRegistry::shared().title(key) + "\u2026"));
        open->setObjectName(QString::fromStdString("open." + key));
        QObject::connect(open, &QAbstractButton::clicked, box,
                         [key] { SettingsPaneWindow::show(SettingsPaneRegistry::shared(), key); });
        layout->addWidget(open, 0, Qt::AlignLeft);
    }
    layout->addStretch(1);
    auto* done = new EditorialProminentButton(QStringLiteral("Done"));
    done->setObjectName("closeSettings");
    QObject::connect(done, &QAbstractButton::clicked, box, [close] { close(); });
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(done);
    layout->addLayout(bottom);
    return box;
}

} // namespace

const char* ShellPages::titleOf(MainWindowItem page) {
    switch (page) {
    case MainWindowItem::home:
        return "Home";
    case MainWindowItem::history:
        return "History";
    case MainWindowItem::insights:
        return "Insights";
    case MainWindowItem::voice:
    case MainWindowItem::rules:
        // The shared texts, as the sidebar shows them.
        for (const SidebarEntry& entry : SidebarEntry::all())
            if (entry.page == page) return entry.title.c_str();
        // A page without a sidebar entry gets an empty title, not a null pointer, so callers can
        // convert the result directly.
        return "";
    case MainWindowItem::kinds:
        return "Kinds";
    case MainWindowItem::commands:
        return "Commands";
    }
    return "";
}

// The registry is shared with the page factory and stays alive with it, but the settings are held
// by reference and must outlive the returned factories.
MainWindowView::Factories ShellPages::factories(AppSettings& settings, std::shared_ptr<const ViewRegistry> pages) {
    MainWindowView::Factories f;
    f.page = [pages](MainWindowItem page) {
        // Null comes from a missing registry, a page without a maker or a maker that returned
        // nothing; all three lead to the empty page.
        QWidget* made = pages ? pages->make(page) : nullptr;
        return made ? made : emptyPage(page);
    };
    f.settingsBox = [&settings](std::function<void()> close) -> QWidget* {
        // Asked at each opening, so a sheet maker installed after these factories were made is
        // still used. It receives a copy of close, which leaves the original intact for the
        // fallback below.
        if (const auto& sheet = settingsSheetMaker())
            if (QWidget* made = sheet(close)) return made;
        return settingsBox(settings, std::move(close));
    };
    // History and insights share one page: its title names the chosen one.
    f.showItem = [](QWidget* page, MainWindowItem item) {
        // Goes through all matches and changes those that are text blocks; a page without such a
        // title is left as it is.
        for (QWidget* child : page->findChildren<QWidget*>("pageTitle"))
            if (auto* title = dynamic_cast<TextBlock*>(child))
                title->setText(QString::fromLatin1(ShellPages::titleOf(item)));
    };
    return f;
}

} // namespace quillotte
