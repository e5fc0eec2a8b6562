/*
 * Builds the settings window, a sidebar of pane rows beside a header card and the current pane,
 * and swaps panes in place. Built-in panes arrive through the model's selection, which showPane
 * follows; panes known only to the view registry go through showExtraPane. Both end in present,
 * which updates the title, header and row selection and replaces the old pane widget.
 * setEnvironment hands colours and scale to what is on screen and runs again when the text size
 * setting changes. Show and hide events tell the model when the window appears and disappears.
 */
#include "ZudavavozIze/SettingsWindow/SettingsWindow.h"

#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Kit/ContainerAccessible.h"
#include "DictationUI/Kit/HeadingAccessible.h"
#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Settings/SettingsEditorial.h"
#include "DictationUI/Shell/SidebarRowLabel.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/SettingsWindow/SettingsSidebar.h"
#include "ZudavavozIze/Views/ViewRegistry.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace quillotte {

namespace {

// The reading scale of the pane for the chosen text size; the last return covers a value outside
// the enumeration.
double textSizeFactor(TextSizePreference size) {
    switch (size) {
    case TextSizePreference::system: return 1.0;
    case TextSizePreference::large: return 1.25;
    case TextSizePreference::extraLarge: return 1.5;
    }
    return 1.0;
}

// The length is passed along because a string_view need not end in a null character.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The pane's symbol in the header, drawn when painted: at the pixel density
// of the screen the window is on, in the tint of the environment it has now.
class HeaderSymbol final : public QWidget {
public:
    explicit HeaderSymbol(QWidget* parent) : QWidget(parent) {
        setFixedSize(SymbolImage::sizeFor(28).toSize());
        setAttribute(Qt::WA_TranslucentBackground);
    }
    // The tint is a resolved colour, so it does not follow the environment by itself:
    // setEnvironment calls this again with the same name and a newly resolved tint.
    void setSymbol(std::string name, QColor tint) {
        name_ = std::move(name);
        tint_ = tint;
        update();
    }
    const std::string& name() const { return name_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        SymbolImage::paint(painter, QRectF(rect()), name_, tint_);
    }

private:
    std::string name_;
    QColor tint_;
};

} // namespace

// The constructor fills this by position, so the order of the members matters, above all that of
// the first three. The widget pointers are borrowed: the widgets belong to their Qt parents.
class SettingsWindow::Private {
public:
    AppSettings& settings;
    Builders builders;
    std::function<void()> onDone;
    ViewEnvironment environment;
    std::map<SettingsPane, SidebarRowLabel*> rows;
    // Rows of the registered panes beyond the built-in ones, by name.
    std::map<std::string, SidebarRowLabel*> extraRows;
    SettingsSidebar* sidebar = nullptr;
    TextBlock* headerTitle = nullptr;
    HeaderSymbol* headerSymbol = nullptr;
    QVBoxLayout* detail = nullptr;
    EditorialCard* header = nullptr;
    Subscription selectionWatch;
    Subscription textSizeWatch;
    QWidget* detailColumn = nullptr;
};

SettingsWindow::SettingsWindow(AppSettings& settings, SettingsWindowModel::Presentation presentation,
                               SettingsWindowModel::Hooks hooks, Builders builders, std::function<void()> onDone,
                               QWidget* parent)
    : QWidget(parent), model_(std::make_unique<SettingsWindowModel>(settings, presentation, std::move(hooks))),
      d(std::make_unique<Private>(
          Private{settings, std::move(builders), std::move(onDone), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}})) {
    setObjectName(QStringLiteral("settingsWindow"));
    // Fixed at 600 high, a sheet over a main window of 560 would put its Done button out of reach.
    if (presentation == SettingsWindowModel::Presentation::window)
        setFixedSize(width, height);
    else
        setMaximumSize(width, height);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(0);
    outer->addLayout(columns, 1);

    // The sidebar: three groups of rows.
    d->sidebar = new SettingsSidebar(this);
    d->sidebar->setObjectName(QStringLiteral("settingsSidebar"));
    d->sidebar->setAccessibleName(QStringLiteral("Settings panes"));
    d->sidebar->setFixedWidth(sidebarWidth);
    // The sidebar can hold the keyboard focus but handles no keys itself, so the arrow keys travel
    // up to the window's keyPressEvent.
    d->sidebar->setFocusPolicy(Qt::StrongFocus);
    auto* side = new QVBoxLayout(d->sidebar);
    side->setContentsMargins(12, 12, 12, 12);
    side->setSpacing(2);
    for (SettingsPaneGroup group : allCases<SettingsPaneGroup>()) {
        side->addWidget(new SettingsGroupLabel(qs(SettingsPanes::title(group)), 4, d->sidebar));
        for (SettingsPane pane : SettingsPanes::panes(group)) {
            auto* row = new SidebarRowLabel(std::string(SettingsPanes::title(pane)),
                                            SidebarEntry::Icon::symbol(std::string(SettingsPanes::symbolName(pane))),
                                            28, d->sidebar);
            row->setObjectName(qs(rawValue(pane)));
            row->setAccessibleName(qs(SettingsPanes::title(pane)));
            row->onChoose = [this, pane] { select(pane); };
            d->rows[pane] = row;
            side->addWidget(row);
        }
        // Registered panes follow the built-in rows of their group. The list of keys lives only as
        // long as this loop, so the row's callback takes a copy of its key.
        for (const std::string& key : extraPanes(group)) {
            // extraPanes has already left out entries without a sidebar description, so `sidebar`
            // can be read directly below.
            const ViewRegistry::Entry* entry = ViewRegistry::shared().entry(ViewSlot::pane(key));
            auto* row =
                new SidebarRowLabel(entry->title, SidebarEntry::Icon::symbol(entry->sidebar->symbol), 28, d->sidebar);
            row->setObjectName(qs(key));
            row->setAccessibleName(qs(entry->title));
            row->onChoose = [this, key] { showExtraPane(key); };
            d->extraRows[key] = row;
            side->addWidget(row);
        }
        side->addSpacing(8);
    }
    side->addStretch(1);
    columns->addWidget(d->sidebar);
    columns->addWidget(new EditorialDivider(EditorialDivider::Axis::vertical, 0, this));

    // The detail column: the header card, then the pane.
    auto* detailColumn = new QWidget(this);
    detailColumn->setObjectName(QStringLiteral("settingsDetail"));
    d->detailColumn = detailColumn;
    d->detail = new QVBoxLayout(detailColumn);
    d->detail->setContentsMargins(0, 0, 0, 0);
    d->detail->setSpacing(0);
    // The card stands 20 points in from the sides and the top and 8 above
    // the pane; inside it, the card's own padding.
    auto* headerPlace = new QVBoxLayout;
    headerPlace->setContentsMargins(20, 20, 20, 8);
    d->header = EditorialCard::tinted(EditorialColors::color(ColorToken::brandFill), detailColumn);
    d->header->setObjectName(QStringLiteral("settingsHeader"));
    // A group a screen reader enters: the eyebrow, the pane's title (a heading) inside.
    markContainer(*d->header);
    headerPlace->addWidget(d->header);
    auto* headerRow = new QWidget(d->header);
    auto* h = new QHBoxLayout(headerRow);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(16);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(new TextBlock(QStringLiteral("Settings"), EditorialStyles::label({}), headerRow));
    d->headerTitle = new TextBlock({}, EditorialStyles::pageTitle({}), headerRow);
    d->headerTitle->setObjectName(QStringLiteral("settingsPaneTitle"));
    markHeading(*d->headerTitle);
    titles->addWidget(d->headerTitle);
    h->addLayout(titles, 1);
    d->headerSymbol = new HeaderSymbol(headerRow);
    hideFromAccessibility(*d->headerSymbol);
    d->headerSymbol->setObjectName(QStringLiteral("settingsPaneSymbol"));
    h->addWidget(d->headerSymbol, 0, Qt::AlignTop);
    d->header->addContent(headerRow);
    d->detail->addLayout(headerPlace);
    columns->addWidget(detailColumn, 1);

    if (presentation == SettingsWindowModel::Presentation::sheet) {
        outer->addWidget(new EditorialDivider(EditorialDivider::Axis::horizontal, 0, this));
        auto* footer = new QHBoxLayout;
        footer->setContentsMargins(20, 8, 20, 8);
        footer->addStretch(1);
        auto* done = new QPushButton(QStringLiteral("Done"), this);
        done->setObjectName(QStringLiteral("settingsDone"));
        done->setDefault(true);
        // The window does not close itself: Done only calls `onDone`, and does nothing when none
        // was given.
        connect(done, &QPushButton::clicked, this, [this] {
            if (d->onDone) d->onDone();
        });
        footer->addWidget(done);
        outer->addLayout(footer);
    }

    // From here on a change of the model's selection shows its pane, whether it came from a click,
    // an arrow key or the model.
    d->selectionWatch = model_->selection().subscribe([this](const SettingsPane& pane) { showPane(pane); });
    // A text size chosen in the General pane rescales the pane at once.
    d->textSizeWatch =
        settings.textSize.subscribe([this](const TextSizePreference&) { setEnvironment(d->environment); });
    // The environment comes before the first pane: with no pane yet, this call reaches only the
    // rows, the header and the palette, and showPane then gives the new pane its scale.
    setEnvironment({});
    showPane(model_->selection().get());
}

// The subscriptions go first, so that nothing the model does in disappear can call back into a
// window being torn down. A window that was hidden before has already told the model, so disappear
// must bear a second call.
SettingsWindow::~SettingsWindow() {
    d->selectionWatch = {};
    d->textSizeWatch = {};
    model_->disappear();
}

// Both presentations ask for the full size; a sheet may be given less, because its size is only
// capped.
QSize SettingsWindow::sizeHint() const { return {width, height}; }

// `at` throws for a pane without a row; the constructor makes one for each pane listed in a group.
SidebarRowLabel* SettingsWindow::sidebarRow(SettingsPane pane) const { return d->rows.at(pane); }

// The page has no parent yet; present takes it over.
QWidget* SettingsWindow::notBuiltPage(SettingsPane pane) {
    auto* page = new EditorialPage(settingsPageLayout());
    auto* section = new SettingsSection(qs(SettingsPanes::title(pane)));
    section->addRow(new SettingsNoteRow(QStringLiteral("Not built yet"), "hammer"));
    section->setFooter(new SettingsFooterText(qs(SettingsPanes::subtitle(pane))));
    page->addContent(section);
    return page;
}

std::vector<std::string> SettingsWindow::extraPanes(SettingsPaneGroup group) {
    std::vector<std::string> keys;
    const ViewRegistry& registry = ViewRegistry::shared();
    for (const std::string& key : registry.keys(ViewSlot::Place::settings)) {
        const ViewRegistry::Entry* entry = registry.entry(ViewSlot::pane(key));
        // A registry key that names a built-in pane is left out, since that pane has its row
        // already and showPane uses the registered view. The group is matched by its case name,
        // such as "yourWords".
        if (!fromRawValue<SettingsPane>(key) && entry->sidebar && entry->sidebar->group == rawValue(group))
            keys.push_back(key);
    }
    return keys;
}

// A builder given to the window wins over the registry. If the chosen source returns null, the
// placeholder page is shown; a builder that returns null does not lead on to the registry.
void SettingsWindow::showPane(SettingsPane pane) {
    QWidget* built = nullptr;
    if (auto found = d->builders.find(pane); found != d->builders.end() && found->second)
        built = found->second();
    else
        built = ViewRegistry::shared().view(std::string(rawValue(pane)));
    present(std::string(rawValue(pane)), SettingsPanes::title(pane), SettingsPanes::symbolName(pane),
            built ? built : notBuiltPage(pane));
}

void SettingsWindow::showExtraPane(const std::string& key) {
    const ViewRegistry::Entry* entry = ViewRegistry::shared().entry(ViewSlot::pane(key));
    // If the entry is gone or has no sidebar description, the current pane and the stored name
    // stay as they are.
    if (!entry || !entry->sidebar) return;
    // Storing the key lets showEvent open this pane again the next time.
    d->settings.lastSettingsPane = key;
    QWidget* built = ViewRegistry::shared().view(key);
    if (!built) {
        built = new EditorialPage(settingsPageLayout());
        auto* section = new SettingsSection(qs(entry->title));
        section->addRow(new SettingsNoteRow(QStringLiteral("Not built yet"), "hammer"));
        section->setFooter(new SettingsFooterText(qs(entry->sidebar->subtitle)));
        static_cast<EditorialPage*>(built)->addContent(section);
    }
    present(key, entry->title, entry->sidebar->symbol, built);
}

// Takes ownership of `built`, which must not be null, and lets go of the pane before it.
void SettingsWindow::present(const std::string& key, std::string_view title, std::string_view symbol, QWidget* built) {
    setWindowTitle(qs(title));
    // Both kinds of row are compared with the one key, so choosing an extra pane also deselects
    // the built-in row, and the other way round.
    for (auto& [p, row] : d->rows) SettingsSidebar::setSelected(*row, rawValue(p) == key);
    for (auto& [k, row] : d->extraRows) SettingsSidebar::setSelected(*row, k == key);
    d->headerTitle->setText(qs(title));
    d->headerSymbol->setSymbol(std::string(symbol), Painting::resolve(ColorToken::brandGraphic, d->environment));
    if (pane_) {
        pane_->hide();
        // Deletion waits for the event loop, because the change may have been started by a control
        // inside the old pane that is still running its handler. Hiding it first takes it out of
        // the layout at once.
        pane_->deleteLater();
        pane_ = nullptr;
    }
    pane_ = built;
    pane_->setParent(this);
    // A name the pane brought along is kept; otherwise it is made from the key, as in
    // "historyPane".
    pane_->setObjectName(pane_->objectName().isEmpty() ? qs(key) + QStringLiteral("Pane") : pane_->objectName());
    // The layout moves the pane under the detail column, from which it inherits the tinted
    // palette.
    d->detail->addWidget(pane_, 1);
    // Only the pane gets the text size, on a copy: with `large` its reading scale is 1.25, while
    // the header and the sidebar keep the environment's own.
    ViewEnvironment scaled = d->environment;
    scaled.readingScale = textSizeFactor(d->settings.textSize.get());
    propagateEnvironment(pane_, scaled);
    // A change of parent leaves a widget hidden, so it is shown explicitly, and only once its
    // environment is set, so that it does not first appear at the wrong scale.
    pane_->show();
}

void SettingsWindow::setEnvironment(const ViewEnvironment& environment) {
    d->environment = environment;
    // Every control of the detail column takes the brand ink as its tint.
    QPalette tinted = d->detailColumn->palette();
    const QColor ink = Painting::resolve(ColorToken::brandInk, environment);
    // The disabled group is left out, so disabled controls keep their own highlight colour.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        tinted.setColor(group, QPalette::Highlight, ink);
    d->detailColumn->setPalette(tinted);
    for (auto& [pane, row] : d->rows) row->setEnvironment(environment);
    for (auto& [key, row] : d->extraRows) row->setEnvironment(environment);
    propagateEnvironment(d->header, environment);
    d->headerSymbol->setSymbol(d->headerSymbol->name(), Painting::resolve(ColorToken::brandGraphic, environment));
    // There is no pane yet when the constructor makes its first call.
    if (pane_) {
        ViewEnvironment scaled = environment;
        scaled.readingScale = textSizeFactor(d->settings.textSize.get());
        propagateEnvironment(pane_, scaled);
    }
}

void SettingsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The name is read before the model appears, so nothing the model does to the setting can
    // change which extra pane is reopened.
    const std::string stored = d->settings.lastSettingsPane.get();
    model_->appear();
    // The model's selection covers only built-in panes, so a stored extra pane is put on top
    // afterwards. A key that had no row when the window was built is not found here, and the
    // model's pane stays.
    if (d->extraRows.contains(stored)) showExtraPane(stored);
    // The sidebar takes the keyboard focus on the next turn.
    QTimer::singleShot(0, d->sidebar, [sidebar = d->sidebar] { sidebar->setFocus(Qt::OtherFocusReason); });
}

void SettingsWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, for instance when the window is minimised;
    // only a hide by the application counts as disappearing.
    if (!event->spontaneous()) model_->disappear();
}

// The arrow keys walk the built-in panes in sidebar order and do not wrap: Trigger is at 0, where
// Up is passed on, and About is at 8, where 8 + 1 is not below 9 and Down is passed on. Extra
// panes are not in this order and are stepped over.
void SettingsWindow::keyPressEvent(QKeyEvent* event) {
    const auto order = SettingsPanes::sidebarOrder();
    const auto at = std::find(order.begin(), order.end(), selectedPane()) - order.begin();
    if (event->key() == Qt::Key_Down && at + 1 < std::ptrdiff_t(order.size())) return select(order[at + 1]);
    if (event->key() == Qt::Key_Up && at > 0) return select(order[at - 1]);
    // Qt presses a default button on Return only inside a QDialog; this is a plain widget, so the
    // sheet handles the key itself.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier &&
        model_->presentation() == SettingsWindowModel::Presentation::sheet) {
        if (d->onDone) d->onDone();
        return;
    }
    // Keys not used above go to the base class, which ignores them so that a parent can handle
    // them.
    QWidget::keyPressEvent(event);
}

} // namespace quillotte
