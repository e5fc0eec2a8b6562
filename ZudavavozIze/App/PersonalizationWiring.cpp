/*
 * Assembles the personalization coordinator from the application's services, ties it to the
 * dictation session and starts it. build settles the optional pieces first and then moves them
 * into one bundle; installSessionCallbacks lets the session reach the coordinator, and start lets
 * the coordinator read from the session. Both directions go through weak pointers, so this wiring
 * keeps neither object alive, and a callback that finds the other one gone does nothing or answers
 * with empty text.
 */
#include "ZudavavozIze/App/PersonalizationWiring.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationUI/Personalization/DictionaryDraft.h"
#include "Platform/Log/Logger.h"
#include "Platform/Spelling/HunspellKnownWords.h"
#include "ZudavavozIze/Session/DictationSessionCoordinator.h"

namespace quillotte {

std::shared_ptr<PersonalizationCoordinator> PersonalizationWiring::build(
    const AppServices& services, AppSettings& settings, std::shared_ptr<PersonalizationStore> personalization,
    std::shared_ptr<HistoryStore> history, std::shared_ptr<SpeechEngine> speechEngine) {
    std::shared_ptr<CustomLanguageModelManager> manager;
    if (services.makeActorExecutor && services.continuousClock && services.blocking)
        manager = CustomLanguageModelManager::make(
            {services.makeActorExecutor(), *services.continuousClock, *services.blocking, services.recognition},
            std::nullopt, "com.zop.quillotte.custom-lm");
    // The services' spell checker where they have one: its dictionary is
    // several megabytes in memory and takes tens of milliseconds to read.
    std::shared_ptr<const KnownWordTest> spelling = services.knownWords;
    // A checker that cannot be made is no error: spelling stays null, the log says so and building
    // goes on.
    if (!spelling) {
        if (auto hunspell = platform::HunspellKnownWords::create())
            spelling = std::move(*hunspell);
        else
            platform::Logger("Personalization").notice("no English spell checker: no word counts as known");
    }
    auto recognition = services.recognition;
    // Holds its own copy of the recognition handle, because the function outlives this call and
    // `services` is only borrowed. With no recognition, a locale gets a set with its own name and
    // no symbols.
    auto phonemes = [recognition](const std::string& locale) {
        if (!recognition) return PhonemeSymbolSet{locale, {}};
        return CustomPronunciationSupport::supportedPhonemes(*recognition, locale);
    };
    // The bus of this composition root, which the edit observer publishes on
    // and the coordinator learns from; it goes with them (a subscription to
    // the bus of the process would outlive executors that tests end).
    std::shared_ptr<CorrectionEventBus> bus;
    if (services.makeActorExecutor) bus = CorrectionEventBus::make(services.makeActorExecutor());
    // Filled by position, so the order here has to follow the members of Services. The locals
    // moved from are spent after this statement.
    PersonalizationCoordinator::Services s{settings,
                                           *services.main,
                                           *services.continuousClock,
                                           *services.wallClock,
                                           *services.blocking,
                                           std::move(personalization),
                                           std::move(history),
                                           std::move(speechEngine),
                                           std::move(manager),
                                           std::move(phonemes),
                                           std::move(spelling),
                                           services.accessibility,
                                           services.keyboard,
                                           services.workspace,
                                           std::move(bus),
                                           "Mac",
                                           nullptr};
    // The developer's mishearing seed is kept unprefixed in the user defaults.
    DictionaryPaneDebug::setStoredMishearingFormReader(
        [weak = std::weak_ptr<platform::UserDefaults>(services.defaults)]() -> std::optional<std::string> {
            // The reader is registered outside this object graph and may be called after the
            // services are gone, so it locks the defaults on each call and then answers with
            // nothing.
            auto defaults = weak.lock();
            if (!defaults) return std::nullopt;
            auto value = defaults->value("mishearingForm");
            if (!value) return std::nullopt;
            // A stored value of another type, such as a number, counts as absent and is not
            // converted to text.
            if (const auto* text = std::get_if<std::string>(&*value)) return *text;
            return std::nullopt;
        });
    return PersonalizationCoordinator::make(std::move(s));
}

void PersonalizationWiring::installSessionCallbacks(DictationSessionCoordinator& session,
                                                    std::weak_ptr<PersonalizationCoordinator> personalization,
                                                    MainExecutor& main) {
    session.beforeStandaloneCommand = [personalization] {
        if (auto p = personalization.lock()) p->editObserver().stop();
    };
    // `main` is captured by reference and has to outlive this callback.
    session.onReplacementUndone = [personalization, &main](const std::string& original, const std::string& changed) {
        // The coroutine lambda captures nothing and takes its data as parameters, which are copied
        // into the coroutine's frame. Captures would die with the lambda at the end of this
        // statement, and both strings are only borrowed from the caller.
        spawnDetached(
            main,
            [](std::weak_ptr<PersonalizationCoordinator> weak, std::string heard, std::string meant) -> Task<void> {
                // The locked pointer lives in the coroutine's frame, so the coordinator stays
                // alive until the awaited call has finished.
                auto p = weak.lock();
                if (!p) co_return;
                co_await p->takeBackVoiceCorrection(std::move(heard), std::move(meant));
            }(personalization, original, changed));
    };
}

void PersonalizationWiring::start(PersonalizationCoordinator& personalization, DictationSessionCoordinator& session,
                                  std::function<void()> onSpeakerProfileChanged) {
    personalization.onSpeakerProfileChanged.set(std::move(onSpeakerProfileChanged));
    std::weak_ptr<DictationSessionCoordinator> weakSession = session.weak_from_this();
    personalization.readLastInsertedText.set([weakSession]() -> std::string {
        auto s = weakSession.lock();
        return s ? s->lastInsertedText() : std::string();
    });
    // The double call fetches the stored reader and runs it, giving the text as it is now; the
    // next line hands over the reader itself. The reader therefore has to be set before both.
    personalization.lastSeenInsertion.set(personalization.readLastInsertedText.get()());
    personalization.armInsertionWatch(personalization.readLastInsertedText.get());
    personalization.start();
}

} // namespace quillotte
