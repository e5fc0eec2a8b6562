/*
 * Builds the About page once, in the constructor: a tinted card with icon, name, version and
 * privacy line, then a section for this build and one for the licences. After construction just
 * the trigger row changes; it follows two settings through subscriptions, while the version text
 * stays as it was passed in. The licences button calls back to whoever made the pane.
 */
#include "ZudavavozIze/SettingsWindow/AboutPane.h"

#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Kit/ApplicationIcon.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SingleElementAccessible.h"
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
    // Dereferenced without a check although the field defaults to nullptr, so the caller must set
    // it. The reference is also captured below, so the settings must outlive the trigger row's
    // subscriptions.
    AppSettings& settings = *services.settings;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new EditorialPage(settingsPageLayout(), this);
    layout->addWidget(page);

    auto* card = EditorialCard::tinted(EditorialColors::color(ColorToken::brandFill));
    auto* header = new QWidget(card);
    auto* h = new QHBoxLayout(header);
    // The card pads its content; the stack adds nothing of its own.
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(24);
    auto* icon = new QLabel(header);
    // The icon set on the running application wins; the built-in one is used when none was set.
    // Both are asked for at 96 by 96, the label's fixed size.
    const QIcon running = QApplication::windowIcon();
    icon->setPixmap((running.isNull() ? ApplicationIcon::icon() : running).pixmap(96, 96));
    icon->setObjectName(QStringLiteral("appIcon"));
    icon->setFixedSize(96, 96);
    h->addWidget(icon, 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(4);
    const QString name = QStringLiteral("Quillotte");
    const QString versionLine = QStringLiteral("Version ") + QString::fromStdString(services.versionText);
    // "this Mac" would be untrue on this desktop.
    const QString privacyLine = QStringLiteral("Your dictations stay on this computer. Audio never leaves it.");
    lines->addWidget(new TextBlock(name, EditorialStyles::pageTitle({}), header));
    auto* version = new TextBlock(versionLine, EditorialStyles::quietText(13, {}), header);
    version->setObjectName(QStringLiteral("version"));
    lines->addWidget(version);
    lines->addSpacing(8);
    auto* privacy = new QHBoxLayout;
    privacy->setSpacing(6);
    auto* shield = new QLabel(header);
    shield->setObjectName(QStringLiteral("privacySymbol"));
    // The symbol is rendered for the label's pixel ratio and then tagged with it. Without the tag
    // Qt would take device pixels for logical ones: at ratio 2, a pixmap 32 pixels wide would fill
    // 32 logical pixels instead of 16.
    const double ratio = shield->devicePixelRatioF();
    QPixmap symbol = QPixmap::fromImage(
        SymbolImage::render("lock.shield", SymbolImage::sizeFor(13), Painting::primary(ViewEnvironment{}), ratio));
    symbol.setDevicePixelRatio(ratio);
    shield->setPixmap(symbol);
    privacy->addWidget(shield, 0, Qt::AlignTop);
    // The stretch of 1 gives the text the width left beside the symbol, which stays at the top
    // when the line wraps.
    privacy->addWidget(new TextBlock(privacyLine, EditorialStyles::system(13), header), 1);
    lines->addLayout(privacy);
    h->addLayout(lines, 1);
    // The lines read as one element; the icon is not read.
    header->setObjectName(QStringLiteral("aboutHeader"));
    markSingleElement(*header, QAccessible::StaticText);
    // Built from the same three strings that are drawn, so what is read matches what is seen. A
    // version text of "1.2" gives "Quillotte, Version 1.2, " and then the privacy sentence.
    header->setAccessibleName(name + QStringLiteral(", ") + versionLine + QStringLiteral(", ") + privacyLine);
    card->addContent(header);
    page->addContent(card);

    auto* build = new SettingsSection(QStringLiteral("This build"));
    // A Linux program has no bundle: its application id (the desktop entry's name) stands in.
    build->addRow(new EditorialValueRow(QStringLiteral("Application id"), QStringLiteral("com.zop.quillotte")));
    // The trigger is named by the keys printed on a Linux keyboard: "option" and "command" would be untrue.
    const QString triggerTitle = QStringLiteral("Trigger");
    auto* trigger = new EditorialValueRow(triggerTitle, QString::fromStdString(TriggerPaneModel::rightNow(settings)));
    trigger->setObjectName(QStringLiteral("trigger"));
    // Sets the visible value and the accessible name from one reading, so the two can't disagree.
    // The row is captured as a bare pointer, which is why the subscriptions below are kept with
    // the row itself.
    auto update = [trigger, triggerTitle, &settings] {
        const QString name = QString::fromStdString(TriggerPaneModel::rightNow(settings));
        trigger->valueLabel()->setText(name);
        trigger->setAccessibleName(EditorialValueRow::accessibilityLabel(triggerTitle, name));
    };
    // The row's text is computed from the settings as a whole, so a change of either the kind or
    // the chord recomputes it. The new value passed to the subscriber is ignored.
    SettingsBinding::keep(trigger, settings.triggerKind.subscribe([update](const TriggerKind&) { update(); }));
    SettingsBinding::keep(trigger, settings.triggerChord.subscribe([update](const std::string&) { update(); }));
    build->addRow(trigger);
    page->addContent(build);

    auto* open = new SettingsSection(QStringLiteral("Open source"));
    auto* licences = new SettingsButtonRow(QStringLiteral("Licences"), std::nullopt, QStringLiteral("Show\u2026"),
                                           std::nullopt, [show = services.showLicences] {
                                               if (show) show();
                                           });
    licences->setObjectName(QStringLiteral("licences"));
    open->addRow(licences);
    // The file is written with the sources and installed with the program: "generated at build time" would be
    // untrue here.
    open->setFooter(new SettingsFooterText(
        QStringLiteral("The frameworks and licences this app is built on, one file, installed with it.")));
    page->addContent(open);
}

} // namespace quillotte
