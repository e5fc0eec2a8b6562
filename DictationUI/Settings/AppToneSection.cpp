/*
 * Draws the per-app tone list from a stored copy of its content and turns clicks into calls on the
 * given actions. A change of content or environment is stored first, then asks for a redraw, which
 * waits until no button is down and then replaces the whole section instead of patching rows. In
 * that gap the rows on screen can be older than the stored content, so each button remembers its
 * application's identifier and looks up the position when it is clicked.
 */
#include "DictationUI/Settings/AppToneSection.h"

#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Kit/AppIconView.h"
#include "DictationUI/Kit/ContainerAccessible.h"
#include "DictationUI/Kit/ControlSize.h"
#include "DictationUI/Kit/MenuButton.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RebuildWhenNoButtonIsDown.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Settings/SettingsEditorial.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace quillotte {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// Where an application stands in the content given last. The rows a click
// lands on may be older than that content when the redraw waited for the
// click, and the choices go out by position in the newer one.
template <class Item>
std::optional<std::size_t> positionOf(const std::vector<Item>& items, const std::string& bundleIdentifier) {
    // A row for "b" drawn from [a, b] and clicked after the content became [b] gives 0, not the 1
    // it was drawn at. If an identifier occurs twice, the first one wins.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].bundleIdentifier == bundleIdentifier) return i;
    // The application has left the list since the row was drawn, and the callers then drop the
    // click.
    return std::nullopt;
}

} // namespace

// The first drawing is direct: there is no button yet that could be down, and the section exists
// as soon as the constructor returns.
AppToneSection::AppToneSection(AppToneListContent content, Actions actions, QWidget* parent)
    : QWidget(parent), content_(std::move(content)), actions_(std::move(actions)), layout_(new QVBoxLayout(this)),
      deferredRebuild_(new RebuildWhenNoButtonIsDown(this, [this] { rebuild(); })) {
    setObjectName(QStringLiteral("appToneSection"));
    layout_->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

// Equal content leaves the widgets alone, so an open menu or the keyboard focus survives a
// repeated update. Otherwise content() gives the new list at once, even while the old rows still
// show.
void AppToneSection::setContent(AppToneListContent content) {
    if (content == content_) return;
    content_ = std::move(content);
    deferredRebuild_->request();
}

// Counts the rows as drawn, and gives null past the last one. The pointer belongs to the current
// section, so fetch it again after a rebuild.
QToolButton* AppToneSection::changeButton(std::size_t row) const {
    return row < changes_.size() ? changes_[row] : nullptr;
}

QToolButton* AppToneSection::removeButton(std::size_t row) const {
    return row < removes_.size() ? removes_[row] : nullptr;
}

void AppToneSection::rebuild() {
    if (section_) {
        // Hidden now so that the old and new sections don't show together, but destroyed only back
        // in the event loop: a handler of one of the old buttons may still be running.
        section_->hide();
        section_->deleteLater();
    }
    // These pointers lead into the section just given up and must go with it.
    changes_.clear();
    removes_.clear();
    section_ = new SettingsSection(QStringLiteral("Per app"), this);
    if (content_.rows.empty()) section_->addRow(new SettingsNoteRow(QStringLiteral("No app has its own tone yet.")));
    for (std::size_t i = 0; i < content_.rows.size(); ++i) {
        const auto& r = content_.rows[i];
        const QString name = qs(r.name);
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("appTone:") + qs(r.bundleIdentifier));
        // One element holding its controls, named by the application.
        markContainer(*row);
        row->setAccessibleName(name);
        auto* h = new QHBoxLayout(row);
        h->setSpacing(16);
        EditorialRowInsets::apply(*row);
        auto* app = new QHBoxLayout;
        app->setSpacing(8);
        app->addWidget(new AppIconView(qs(r.bundleIdentifier), 16));
        TextStyle nameStyle = EditorialStyles::system(13);
        nameStyle.lineLimit = 1;
        app->addWidget(new TextBlock(name, nameStyle), 1);
        h->addLayout(app, 1);
        h->addWidget(new TextBlock(qs(r.toneName), EditorialStyles::quietText(13, environment_)));
        auto* change = new MenuButton(QStringLiteral("Change"));
        ControlSize::makeSmall(*change);
        change->setAccessibleName(QStringLiteral("Change ") + (QStringLiteral("tone for ") + name).toLower());
        auto* menu = new QMenu(change);
        for (std::size_t t = 0; t < content_.toneNames.size(); ++t) {
            QAction* action = menu->addAction(qs(content_.toneNames[t]));
            action->setCheckable(true);
            action->setChecked(t == r.toneIndex);
            // The identifier is captured by value because `r` refers into content_, which
            // setContent() replaces while this row may still be on screen. An empty action is
            // skipped.
            connect(action, &QAction::triggered, this, [this, id = r.bundleIdentifier, t] {
                const auto row = positionOf(content_.rows, id);
                if (row && actions_.changeTone) actions_.changeTone(*row, t);
            });
        }
        change->setMenu(menu);
        h->addWidget(change);
        changes_.push_back(change);
        auto* remove = new QToolButton;
        remove->setAutoRaise(true);
        remove->setIcon(QIcon(QPixmap::fromImage(SymbolImage::render(
            "minus.circle", SymbolImage::sizeFor(13), Painting::resolve(ColorToken::systemRed, environment_)))));
        remove->setAccessibleName(QStringLiteral("Remove the override for ") + name);
        connect(remove, &QToolButton::clicked, this, [this, id = r.bundleIdentifier] {
            const auto row = positionOf(content_.rows, id);
            if (row && actions_.remove) actions_.remove(*row);
        });
        h->addWidget(remove);
        removes_.push_back(remove);
        section_->addRow(row);
    }
    add_ = new MenuButton(QStringLiteral("Add\u2026"));
    ControlSize::makeSmall(*add_);
    add_->setAccessibleName(QStringLiteral("Add an app"));
    auto* menu = new QMenu(add_);
    for (std::size_t a = 0; a < content_.addable.size(); ++a) {
        connect(menu->addAction(qs(content_.addable[a].name)), &QAction::triggered, this,
                [this, id = content_.addable[a].bundleIdentifier] {
                    const auto at = positionOf(content_.addable, id);
                    if (at && actions_.add) actions_.add(*at);
                });
    }
    add_->setMenu(menu);
    section_->addRow(new EditorialRow(QStringLiteral("Add an app"), std::nullopt, add_));
    section_->setFooter(new SettingsFooterText(
        QStringLiteral("An app listed here always uses the tone you picked, whatever the automatic match would say.")));
    layout_->addWidget(section_);
    // The widgets just made have not been told the current environment, so it is handed to them
    // here.
    propagateEnvironment(section_, environment_);
}

void AppToneSection::setEnvironment(const ViewEnvironment& environment) {
    if (environment == environment_) return;
    environment_ = environment;
    // The quiet ink and the remove symbol's red are taken when the rows are made.
    deferredRebuild_->request();
}

} // namespace quillotte
