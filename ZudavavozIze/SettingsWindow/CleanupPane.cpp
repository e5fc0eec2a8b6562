/*
 * Builds the Clean-up pane from a model section, a tone section and the per-app tones. The tone
 * rows are updated in place, while the model section is thrown away and built anew when the
 * engine, the model, the load problem or the availability changes. Per-app changes go as detached
 * tasks to the override editor, whose reloaded rows come back through a subscription and refill
 * the list. The constructor ends by starting a task that asks for the availability and then loads
 * the per-app rows.
 */
#include "ZudavavozIze/SettingsWindow/CleanupPane.h"

#include "DictationCleanup/ModelCleanup/AppleCleanupModel.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Settings/EngineIdentifiers.h"
#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/Kit/RebuildWhenNoButtonIsDown.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Settings/AppToneSection.h"
#include "DictationUI/Settings/SettingsEditorial.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/SettingsWindow/AppStyleOverrideEditor.h"
#include "ZudavavozIze/SettingsWindow/CleanupPaneModel.h"
#include "ZudavavozIze/SettingsWindow/SettingsBinding.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace quillotte {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// Each time the pane is built: the language model's availability first, then
// the per-app tones from the store. Ends early once the pane has gone.
Task<void> loadStatuses(std::function<Task<CleanupEngineAvailability>()> ask, std::weak_ptr<bool> alive,
                        CleanupPane* pane, std::weak_ptr<AppStyleOverrideEditor> overrides,
                        std::shared_ptr<PersonalizationStore> store) {
    if (ask) {
        CleanupEngineAvailability answer = co_await ask();
        // The pane is a bare pointer and may have been destroyed during the wait; the flag must be
        // checked before it is touched. Nothing suspends between the check and the call.
        if (!alive.lock()) co_return;
        pane->setAvailability(std::move(answer));
    }
    // The editor gets its store here, just before the first load; until then its rows are empty.
    if (auto editor = overrides.lock()) editor->store = std::move(store);
    co_await AppStyleOverrideEditor::load(overrides);
}

class SystemWallClock final : public WallClock {
public:
    TimePoint now() const override { return std::chrono::system_clock::now(); }
};

// The editor keeps its clock by reference, so the fallback has to live as long as any editor. A
// function-local static lasts until the program ends.
const WallClock& systemWallClock() {
    static const SystemWallClock clock;
    return clock;
}

} // namespace

// Pointers to widgets and layouts that the Qt tree owns, so nothing is deleted through them here.
// The model section is the one that gets replaced, and the pointer always means the newest. The
// availability stays empty until the question has been answered.
class CleanupPane::Parts {
public:
    EditorialPage* page = nullptr;
    QVBoxLayout* modelHolder = nullptr;
    SettingsSection* model = nullptr;
    RebuildWhenNoButtonIsDown* modelRedraw = nullptr;
    SettingsChooserRow* tone = nullptr;
    SettingsFooterText* toneSummary = nullptr;
    std::optional<CleanupEngineAvailability> availability;
};

CleanupPane::CleanupPane(Services services, QWidget* parent)
    : QWidget(parent), s_(std::move(services)), p_(std::make_unique<Parts>()) {
    setObjectName(QStringLiteral("cleanupPane"));
    AppSettings& settings = *s_.settings;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new EditorialPage(settingsPageLayout(), this);
    p_->page = page;
    layout->addWidget(page);

    // The holder keeps the model section's place at the top of the page while the section inside
    // it is replaced.
    auto* holder = new QWidget;
    p_->modelHolder = new QVBoxLayout(holder);
    p_->modelHolder->setContentsMargins(0, 0, 0, 0);
    // Later changes ask this object for a redraw instead of calling redraw themselves, because a
    // redraw removes the very buttons the user may be pressing.
    p_->modelRedraw = new RebuildWhenNoButtonIsDown(holder, [this] { redraw(); });
    page->addContent(holder);

    auto* tone = new SettingsSection(QStringLiteral("Tone"));
    const QString match = QStringLiteral("Picks a tone from the app you are dictating into. Turn it off to use one tone everywhere.");
    tone->addRow(SettingsBinding::switchRow(settings.appAwareTone, QStringLiteral("Match the tone to the app"), match, match));
    std::vector<SettingsChooserRow::Choice> kinds;
    // The order is copied into both callbacks below, so a position in the chooser means the same
    // tone when it is picked as when the list was built.
    const auto ordered = CleanupPaneModel::kindsInOrder();
    for (AppCategory kind : ordered) kinds.push_back({qs(CleanupPaneModel::kindName(kind)), kind == settings.defaultToneProfile.get()});
    p_->tone = new SettingsChooserRow(QStringLiteral("Default tone"), std::nullopt,
                                      qs(CleanupPaneModel::kindName(settings.defaultToneProfile.get())), kinds,
                                      [&settings, ordered](std::size_t i) { settings.defaultToneProfile = ordered[i]; });
    tone->addRow(p_->tone);
    tone->addRow(SettingsBinding::switchRow(settings.addsPunctuation, QStringLiteral("Let the model add punctuation")));
    p_->toneSummary = new SettingsFooterText(qs(CleanupPaneModel::toneSummary(settings.defaultToneProfile.get())));
    tone->setFooter(p_->toneSummary);
    page->addContent(tone);
    // Runs for a change from anywhere, the chooser included: the callback above writes just the
    // setting, and the row and its summary follow from here.
    SettingsBinding::keep(this, settings.defaultToneProfile.subscribe([this, ordered](const AppCategory& kind) {
        p_->tone->setValue(qs(CleanupPaneModel::kindName(kind)), choiceIndex(ordered, kind));
        p_->toneSummary->text()->setText(qs(CleanupPaneModel::toneSummary(kind)));
    }));

    overrides_ = std::make_shared<AppStyleOverrideEditor>(s_.clock ? *s_.clock : systemWallClock());
    // Must come before content() is first called below, since the addable applications depend on
    // this list. It is read once, so an application installed later appears when the pane is built
    // again.
    if (s_.installedApplications) overrides_->installedApplications = s_.installedApplications();
    AppToneSection::Actions actions;
    // Each change runs to its end, also when the pane has gone meanwhile.
    actions.changeTone = [this](std::size_t row, std::size_t tone) {
        const auto& rows = overrides_->rows.get();
        const auto kinds = CleanupPaneModel::kindsInOrder();
        // The position comes from the list as drawn and is checked against the rows as they are
        // now. One out of range is ignored, and without a main executor no task can be started.
        if (!s_.main || row >= rows.size() || tone >= kinds.size()) return;
        spawnDetached(*s_.main, AppStyleOverrideEditor::setTone(overrides_, overrides_->store,
                                                                rows[row].bundleIdentifier, kinds[tone]));
    };
    actions.remove = [this](std::size_t row) {
        const auto& rows = overrides_->rows.get();
        if (!s_.main || row >= rows.size()) return;
        // The record is passed by value, so the task has its own copy when a reload replaces the
        // rows.
        spawnDetached(*s_.main, AppStyleOverrideEditor::remove(overrides_, overrides_->store, rows[row]));
    };
    actions.add = [this](std::size_t at) {
        // Computed again by the same function that filled the drawn list, so positions agree as
        // long as the rows have not changed. The application starts with the tone its catalogue
        // entry names.
        const auto addable = overrides_->addableApps();
        if (!s_.main || at >= addable.size()) return;
        spawnDetached(*s_.main, AppStyleOverrideEditor::setTone(overrides_, overrides_->store,
                                                                addable[at].bundleIdentifier, addable[at].category));
    };
    perApp_ = new AppToneSection(overrides_->content(), std::move(actions));
    page->addContent(perApp_);
    // The whole content is refilled, not just the rows, because an application given a tone has to
    // leave the addable list and one that lost it returns there.
    SettingsBinding::keep(this, overrides_->rows.subscribe([this](const std::vector<AppStyleOverrideRecord>&) {
        perApp_->setContent(overrides_->content());
    }));

    SettingsBinding::keep(
        this, settings.cleanupEngineIdentifier.subscribe([this](const std::string&) { p_->modelRedraw->request(); }));
    SettingsBinding::keep(
        this, settings.appleCleanupModel.subscribe([this](const std::string&) { p_->modelRedraw->request(); }));
    // The load problem is optional; without a source for it the section is drawn as if there were
    // none.
    if (s_.loadProblem)
        SettingsBinding::keep(
            this, s_.loadProblem->subscribe([this](const std::optional<std::string>&) { p_->modelRedraw->request(); }));
    // The first drawing is made directly, so the section is there as soon as the pane is
    // constructed.
    redraw();
    // Started last, when the widgets its answers will change exist. Without a main executor the
    // availability stays unknown and the per-app list empty.
    if (s_.main) spawnDetached(*s_.main, loadStatuses(s_.availability, alive_, this, overrides_, s_.personalization));
}

// Defined here because Parts is a complete type only in this file, which deleting it requires.
CleanupPane::~CleanupPane() = default;

void CleanupPane::showEngineChoice() {
    // Looked up by object name at the time of the click, since a redraw replaces the chooser and a
    // kept pointer would dangle.
    auto* chooser = p_->model ? p_->model->findChild<SettingsChooserRow*>(QStringLiteral("cleanupEngine")) : nullptr;
    if (!chooser) return;
    p_->page->ensureWidgetVisible(chooser);
    chooser->changeButton()->setFocus(Qt::OtherFocusReason);
}

void CleanupPane::setAvailability(CleanupEngineAvailability availability) {
    p_->availability = std::move(availability);
    p_->modelRedraw->request();
}

void CleanupPane::redraw() {
    AppSettings& settings = *s_.settings;
    // The change may have come from a row inside this section, so it is hidden at once but deleted
    // only when control is back in the event loop. Deleting it here could destroy a widget whose
    // handler is still running.
    if (p_->model) {
        p_->model->hide();
        p_->model->deleteLater();
    }
    p_->model = new SettingsSection(QStringLiteral("Clean-up model"));
    const std::string engine = settings.cleanupEngineIdentifier.get();
    const std::optional<std::string> loadProblem = s_.loadProblem ? s_.loadProblem->get() : std::nullopt;
    std::vector<SettingsChooserRow::Choice> engines;
    for (const auto& option : CleanupPaneModel::engineOptions()) engines.push_back({qs(option.name), option.id == engine});
    auto* chooser = new SettingsChooserRow(QStringLiteral("Model"), std::nullopt, qs(CleanupPaneModel::engineName(engine)),
                                           engines, [&settings](std::size_t i) {
                                               // The position is looked up in a fresh
                                               // engineOptions(), which has to list the engines in
                                               // the same order as the loop above. Writing the
                                               // setting leads back to a redraw through the
                                               // subscription.
                                               settings.cleanupEngineIdentifier = CleanupPaneModel::engineOptions()[i].id;
                                           });
    chooser->setObjectName(QStringLiteral("cleanupEngine"));
    p_->model->addRow(chooser);
    const auto status = CleanupPaneModel::modelStatus(p_->availability, loadProblem);
    // The rule-based engine uses no model, so the model chooser and the "Cleaning up with" row are
    // left out; the language model's status is shown for either choice.
    if (engine != ruleBasedCleanupIdentifier) {
        // No private cloud is offered here (no build for this desktop holds its entitlement), so none is probed.
        const std::vector<AppleCleanupModel> offered = AppleCleanupModels::offered(false);
        // The stored choice is resolved against what this desktop offers, and the result is what
        // the chooser marks. The setting itself is not rewritten, so a stored value that can't be
        // used here stays as it is until the user picks another.
        const AppleCleanupModel inEffect = AppleCleanupModels::resolve(settings.appleCleanupModel.get(), false);
        std::vector<SettingsChooserRow::Choice> models;
        for (AppleCleanupModel model : offered)
            models.push_back({qs(std::string(AppleCleanupModels::displayName(model))), model == inEffect});
        auto* model = new SettingsChooserRow(
            QStringLiteral("Clean-up model"),
            // "this Mac" would be untrue on this desktop.
            QStringLiteral("Apple's private cloud is not available in this build of Quillotte, so clean-up happens on "
                           "this computer."),
            qs(std::string(AppleCleanupModels::displayName(inEffect))), models, [&settings, offered](std::size_t i) {
                // The offered list is captured by copy, since the local one is gone when the user
                // picks. The setting holds the model's raw value as text, not its position.
                if (i < offered.size()) settings.appleCleanupModel = std::string(rawValue(offered[i]));
            });
        model->setObjectName(QStringLiteral("appleCleanupModel"));
        p_->model->addRow(model);
        const auto with = CleanupPaneModel::cleaningUpWith(p_->availability, loadProblem);
        auto* cleaning = new SettingsStatusRow(QStringLiteral("Cleaning up with"), qs(with.value), with.isGood,
                                               std::nullopt, std::nullopt, {});
        cleaning->setObjectName(QStringLiteral("cleaningUpWith"));
        p_->model->addRow(cleaning);
    }
    // Titled after what runs here, as there is no Apple Intelligence on this
    // desktop. No system settings page switches the model on: choosing it as
    // the model does, so "Open settings" goes to that chooser.
    std::optional<QString> actionTitle;
    // Not each status has an action; without a title the row is given none, though the handler is
    // passed all the same.
    if (status.actionTitle) actionTitle = qs(*status.actionTitle);
    auto* row = new SettingsStatusRow(QStringLiteral("Language model"), qs(status.value), status.isGood, std::nullopt,
                                      actionTitle, [this] { showEngineChoice(); });
    row->setObjectName(QStringLiteral("languageModelStatus"));
    p_->model->addRow(row);
    p_->model->addRow(new SettingsButtonRow(
        QStringLiteral("Compare models"),
        QStringLiteral("Opens History, where Re-clean with runs every clean-up model on one dictation."),
        QStringLiteral("Open\u2026"), std::nullopt, [open = s_.openHistory] {
            // An empty callback leaves the button without effect.
            if (open) open();
        }));
    p_->model->setFooter(new SettingsFooterText(qs(CleanupPaneModel::engineSummary(engine))));
    // Added after the rows are in place; the old section is already hidden, so the two are not
    // seen together.
    p_->modelHolder->addWidget(p_->model);
}

} // namespace quillotte
