#include "ZudavavozIze/SettingsWindow/AboutPane.h"

#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Kit/ApplicationIcon.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Settings/SettingsEditorial.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/SettingsWindow/SettingsBinding.h"
#include "ZudavavozIze/SettingsWindow/TriggerPaneModel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quillotte {

AboutPane::AboutPane(Services services, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("aboutPane"));
    AppSettings& settings = *services.settings;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new EditorialPage(settingsPageLayout(), this);
    layout->addWidget(page);

    auto* card = EditorialCard::tinted(EditorialColors::color(ColorToken::brandFill));
    auto* header = new QWidget(card);
    auto* h = new QHBoxLayout(header);
    h->setContentsMargins(20, 20, 20, 20);
    h->setSpacing(24);
    auto* icon = new QLabel(header);
    const QIcon running = QApplication::windowIcon();
    icon->setPixmap((running.isNull() ? ApplicationIcon::icon() : running).pixmap(96, 96));
    icon->setObjectName(QStringLiteral("appIcon"));
    icon->setFixedSize(96, 96);
    h->addWidget(icon, 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(4);
    lines->addWidget(new TextBlock(QStringLiteral("Quillotte"), EditorialStyles::pageTitle({}), header));
    auto* version = new TextBlock(QStringLiteral("Version ") + QString::fromStdString(services.versionText),
                                  EditorialStyles::quietText(13, {}), header);
    version->setObjectName(QStringLiteral("version"));
    lines->addWidget(version);
    lines->addSpacing(8);
    auto* privacy = new QHBoxLayout;
    privacy->setSpacing(6);
    auto* shield = new QLabel(header);
    shield->setObjectName(QStringLiteral("privacySymbol"));
    const double ratio = shield->devicePixelRatioF();
    QPixmap symbol = QPixmap::fromImage(
        SymbolImage::render("lock.shield", SymbolImage::sizeFor(13), Painting::primary(ViewEnvironment{}), ratio));
    symbol.setDevicePixelRatio(ratio);
    shield->setPixmap(symbol);
    privacy->addWidget(shield, 0, Qt::AlignTop);
    privacy->addWidget(new TextBlock(QStringLiteral("Your dictations stay on this computer. Audio never leaves it."),
                                     EditorialStyles::system(13), header),
                       1);
    lines->addLayout(privacy);
    h->addLayout(lines, 1);
    card->addContent(header);
    page->addContent(card);

    auto* build = new SettingsSection(QStringLiteral("This build"));
    auto valueRow = [](const QString& title, const QString& value) {
        auto* text = new TextBlock(value, EditorialStyles::quietText(13, {}));
        return std::pair{new EditorialRow(title, std::nullopt, text), text};
    };
    build->addRow(valueRow(QStringLiteral("Application id"), QStringLiteral("com.zop.quillotte")).first);
    auto [triggerRow, trigger] = valueRow(QStringLiteral("Trigger"), QString::fromStdString(TriggerPaneModel::rightNow(settings)));
    trigger->setObjectName(QStringLiteral("trigger"));
    auto update = [trigger = trigger, &settings] {
        trigger->setText(QString::fromStdString(TriggerPaneModel::rightNow(settings)));
    };
    SettingsBinding::keep(trigger, settings.triggerKind.subscribe([update](const TriggerKind&) { update(); }));
    SettingsBinding::keep(trigger, settings.triggerChord.subscribe([update](const std::string&) { update(); }));
    build->addRow(triggerRow);
    page->addContent(build);

    auto* open = new SettingsSection(QStringLiteral("Open source"));
    auto* licences = new SettingsButtonRow(QStringLiteral("Licences"), std::nullopt, QStringLiteral("Show\u2026"), false,
                                           [show = services.showLicences] {
                                               if (show) show();
                                           });
    licences->setObjectName(QStringLiteral("licences"));
    open->addRow(licences);
    open->setFooter(new SettingsFooterText(
        QStringLiteral("The frameworks and licences this app is built on, one file, generated at build time.")));
    page->addContent(open);
}

} // namespace quillotte
