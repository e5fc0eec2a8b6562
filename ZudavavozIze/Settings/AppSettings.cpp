/*
 * Loads every setting into an observed property once, then works out the values that depend on
 * several settings or need parsing. The derived methods read the properties rather than the store,
 * so they follow assignments made while the application runs; only the question whether a speech
 * engine was ever chosen goes to the raw storage. The per-application insertion table lives as
 * text in one property: it is parsed on each use, and a change parses it, edits the map and
 * assigns the newly written text.
 */
#include "ZudavavozIze/Settings/AppSettings.h"

#include "DictationCore/Apps/InsertionDenyList.h"
#include "DictationCore/Settings/EngineIdentifiers.h"
#include "DictationCore/Settings/SettingKeys.h"
#include "ZudavavozIze/Settings/AppSettingKeys.h"

#include <algorithm>

namespace quillotte {

namespace {

using K = SettingKeys;
using A = AppSettingKeys;

// Looks in the raw storage first, because the typed read returns a plain number and cannot show
// whether anything was stored. With nothing there the result is 275; a stored 300 gives 300.
std::int64_t readHoldThreshold(const SettingsStore& store) {
    if (!store.storage()->value(K::holdThresholdMilliseconds.name)) return A::freshHoldThresholdMilliseconds;
    return store.value(K::holdThresholdMilliseconds);
}

// Serves the properties whose starting value is not a plain read of their key. The key is captured
// by value, so the writer does not depend on the reference passed in.
template <class T>
typename SettingProperty<T>::Writer writerFor(const SettingKey<T>& key) {
    return [key](const SettingsStore& store, const T& value) { store.setValue(value, key); };
}

// Returns a view into the caller's text, so it is valid only as long as that text is. Blank text
// returns early, which guarantees that the search from the end finds a character.
std::string_view trimmedSpacesAndTabs(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

// Members are built in the order of their declaration, so store_ is ready before the first
// property reads it and keeps a reference to it. Building a property calls no writer: a migrated
// engine name lives only in the property until something is assigned, and the stored text stays as
// it was.
AppSettings::AppSettings(SettingsStore store)
    : store_(std::move(store)),
      triggerKind(store_, A::triggerKind),
      triggerChord(store_, A::triggerChord),
      holdThresholdMilliseconds(store_, readHoldThreshold(store_), writerFor(K::holdThresholdMilliseconds)),
      tapToLock(store_, A::tapToLock),
      lockedSessionCapMinutes(store_, A::lockedSessionCapMinutes),
      swallowsTriggerEvent(store_, A::swallowsTriggerEvent),
      showsWordsWhileSpeaking(store_, K::showsWordsWhileSpeaking),
      alwaysReady(store_, K::alwaysReady),
      showsWhatChanged(store_, K::showsWhatChanged),
      speechEngineIdentifier(store_, K::migratedSpeechEngine(store_.value(K::speechEngine)),
                             writerFor(K::speechEngine)),
      cleanupEngineIdentifier(store_, K::migratedCleanupEngine(store_.value(K::cleanupEngine)),
                              writerFor(K::cleanupEngine)),
      appleCleanupModel(store_, K::cleanupAppleModel),
      appAwareTone(store_, K::appAwareTone),
      defaultToneProfile(store_, K::toneProfile),
      defaultInsertionStrategy(store_, A::defaultInsertionStrategy),
      copyOnlyMode(store_, A::copyOnlyMode),
      insertionOverrides(store_, A::insertionOverrides),
      denyListSeeded(store_, A::denyListSeeded),
      pasteRestoreDelayMilliseconds(store_, A::pasteRestoreDelayMilliseconds),
      pillAppearance(store_, A::pillAppearance),
      presentationMode(store_, A::presentationMode),
      keepsMenuBarIconInDock(store_, A::keepsMenuBarIconInDock),
      duckOtherAudio(store_, A::duckOtherAudio),
      showsGuide(store_, K::guideShown),
      hearsEachSentenceFirst(store_, K::teachHearFirst),
      showsVoicePreflight(store_, K::teachPreflight),
      teachInvitation(store_, K::teachInvitation),
      fixThisUses(store_, K::teachFixThisUses),
      focusOnMyVoice(store_, A::focusOnMyVoice),
      soundsEnabled(store_, K::soundEnabled),
      startCueEnabled(store_, A::startCueEnabled),
      stopCueEnabled(store_, A::stopCueEnabled),
      doneCueEnabled(store_, A::doneCueEnabled),
      errorCueEnabled(store_, A::errorCueEnabled),
      cueVolumePercent(store_, A::cueVolumePercent),
      retentionPreset(store_, K::historyRetention),
      hasCompletedOnboarding(store_, K::onboardingCompleted),
      pendingSetupStepAfterRestart(store_, A::pendingSetupStepAfterRestart),
      launchAtLogin(store_, A::launchAtLogin),
      textSize(store_, K::textSize),
      keepCorrectedAudio(store_, K::keepCorrectedAudio),
      learnFromMyEdits(store_, K::learnFromMyEdits),
      syncEnabled(store_, K::syncEnabled),
      typingBaselineWordsPerMinute(store_, K::typingBaseline),
      addsPunctuation(store_, K::addsPunctuation),
      dailyGoal(store_, store_.dailyGoal(),
                [](const SettingsStore& store, const DailyGoal& goal) { store.setDailyGoal(goal); }),
      streakRemindersEnabled(store_, K::streakReminders),
      editByVoiceEnabled(store_, A::editByVoiceEnabled),
      editByVoiceChord(store_, A::editByVoiceChord),
      inputDeviceUID(store_, A::inputDeviceUID),
      lastSettingsPane(store_, A::lastSettingsPane),
      isSidebarCollapsed(store_, A::isSidebarCollapsed) {}

// Tests for presence, not for a difference from the default: choosing the default engine counts as
// a choice too, since every assignment writes the key.
bool AppSettings::hasStoredSpeechEngine() const {
    return store_.storage()->value(K::speechEngine.name).has_value();
}

std::string AppSettings::effectiveSpeechEngineIdentifier(bool whisperModelFound) const {
    // The storage settles only whether a choice exists; the name comes from the property, which
    // went through the migration at launch.
    if (hasStoredSpeechEngine()) return speechEngineIdentifier.get();
    return std::string(whisperModelFound ? whisperEngineIdentifier : appleDictationTranscriberIdentifier);
}

HotkeyConfiguration AppSettings::hotkeyConfiguration() const {
    // The floor applies only to the value handed out. A threshold of 20 is passed on as 50 ms
    // while the property still reads 20, and 275 passes unchanged.
    constexpr std::int64_t floorMilliseconds = 50;
    return HotkeyConfiguration{
        milliseconds(std::max(holdThresholdMilliseconds.get(), floorMilliseconds)),
        seconds(1),
        milliseconds(400),
        tapToLock.get(),
    };
}

TriggerDescriptor AppSettings::triggerDescriptor() const {
    switch (triggerKind.get()) {
    case TriggerKind::fnHold:
        return TriggerDescriptor::fnHold();
    case TriggerKind::rightOptionHold:
        return TriggerDescriptor::rightOptionHold();
    // Leaves the switch so that the chord text is read, and thereby observed, for this kind alone;
    // under the other two, editing the chord does not concern an observer of this method.
    case TriggerKind::chord:
        break;
    }
    return TriggerDescriptor::parseChord(triggerChord.get()).value_or(TriggerDescriptor::controlOptionChord());
}

// Cuts the text at semicolons and keeps the pieces that give both an identifier and a known
// strategy. With S standing for a valid strategy name, "a=S;;=b = S;c" yields entries for a and b:
// the empty piece is skipped, the leading equals sign dropped, the spaces trimmed, and c has no
// strategy.
AppSettings::InsertionOverrideTable AppSettings::insertionOverrideTable(std::string_view text) {
    InsertionOverrideTable table;
    std::size_t start = 0;
    while (start <= text.size()) {
        // The last piece has no semicolon, so the search returns npos; clamping it to the text's
        // size keeps end + 1 from wrapping round to 0 and puts start past the end, which stops the
        // loop.
        const auto end = std::min(text.find(';', start), text.size());
        std::string_view piece = text.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;

        const auto firstNonEquals = piece.find_first_not_of('=');
        if (firstNonEquals == std::string_view::npos) continue;
        piece.remove_prefix(firstNonEquals);
        // The first equals sign after any leading ones divides the piece; later ones stay in the
        // strategy name.
        const auto equals = piece.find('=');
        if (equals == std::string_view::npos || equals + 1 == piece.size()) continue;

        const auto identifier = trimmedSpacesAndTabs(piece.substr(0, equals));
        const auto strategyName = trimmedSpacesAndTabs(piece.substr(equals + 1));
        // Needed after trimming: " =S" passes the checks above, yet its identifier is only a
        // space.
        if (identifier.empty()) continue;
        const auto strategy = fromRawValue<InsertionStrategy>(strategyName);
        if (!strategy) continue;
        table.insert_or_assign(std::string(identifier), *strategy);
    }
    return table;
}

std::string AppSettings::insertionOverrideText(const InsertionOverrideTable& table) {
    // The map is in byte order of the identifiers, which is their Unicode scalar order.
    std::string text;
    // Every entry adds at least an equals sign, so the text is empty only before the first one and
    // semicolons fall strictly between entries.
    for (const auto& [identifier, strategy] : table) {
        if (!text.empty()) text += ';';
        text += identifier;
        text += '=';
        text += rawValue(strategy);
    }
    return text;
}

// The built-in list is asked first, so for an application outside it the overrides are neither
// parsed nor observed.
bool AppSettings::isDenyListed(std::string_view bundleIdentifier) const {
    if (!InsertionDenyList::contains(bundleIdentifier)) return false;
    // Only the presence of an entry counts here; whichever strategy it names, it lifts the
    // listing.
    const auto table = insertionOverrideTable(insertionOverrides.get());
    return table.find(std::string(bundleIdentifier)) == table.end();
}

// The strategy is copied into the entry at the time of the call, so a later change of the default
// does not reach it. Passing true for an application outside the built-in list removes its entry
// but does not make it deny-listed.
void AppSettings::setInsertionOverride(bool denyListed, std::string_view bundleIdentifier) {
    auto table = insertionOverrideTable(insertionOverrides.get());
    if (denyListed)
        table.erase(std::string(bundleIdentifier));
    else
        table.insert_or_assign(std::string(bundleIdentifier), defaultInsertionStrategy.get());
    // Assigning through the property saves the text even if it is unchanged, and tells observers
    // only if it differs.
    insertionOverrides = insertionOverrideText(table);
}

} // namespace quillotte
