#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <cstdint>
#include <string_view>
#include <variant>

namespace quillotte {

// The page of the voice-training course that is up.
struct TeachPage {
    struct LevelMoment {
        static constexpr std::string_view name = "levelMoment";
        std::int64_t level = 0;
        friend bool operator==(LevelMoment, LevelMoment) = default;
    };
    struct LevelCard {
        static constexpr std::string_view name = "levelCard";
        std::int64_t level = 0;
        friend bool operator==(LevelCard, LevelCard) = default;
    };
#define QUILLOTTE_CASE(Type, text)                     \
    struct Type {                                      \
        static constexpr std::string_view name = text; \
        friend bool operator==(Type, Type) = default;  \
    };
    QUILLOTTE_CASE(Front, "front")
    QUILLOTTE_CASE(Session, "session")
    QUILLOTTE_CASE(Map, "map")
    QUILLOTTE_CASE(Intro, "intro")
    QUILLOTTE_CASE(Path, "path")
    QUILLOTTE_CASE(AllDoneSplash, "allDoneSplash")
    QUILLOTTE_CASE(Explanation, "explanation")
#undef QUILLOTTE_CASE
    using Value = std::variant<LevelMoment, LevelCard, Front, Session, Map, Intro, Path, AllDoneSplash, Explanation>;

    Value value;

    static TeachPage levelMoment(std::int64_t level) { return {LevelMoment{level}}; }
    static TeachPage levelCard(std::int64_t level) { return {LevelCard{level}}; }
    static TeachPage front() { return {Front{}}; }
    static TeachPage session() { return {Session{}}; }
    static TeachPage map() { return {Map{}}; }
    static TeachPage intro() { return {Intro{}}; }
    static TeachPage path() { return {Path{}}; }
    static TeachPage allDoneSplash() { return {AllDoneSplash{}}; }
    static TeachPage explanation() { return {Explanation{}}; }

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value); }
    template <class Case>
    const Case* getIf() const { return std::get_if<Case>(&value); }

    friend bool operator==(const TeachPage&, const TeachPage&) = default;
};

inline std::string_view caseName(const TeachPage& page) { return variantCaseName(page.value); }

// The navigation of the course's pages, in memory only. The guarded moves
// change nothing on any other page.
struct TeachFlow {
    TeachPage page;
    bool hasSeenIntro = false;
    std::int64_t currentLevel = 1;

    // The path once the introduction was seen, else the introduction.
    void open();
    void open(std::int64_t level);
    void finishIntro();
    void showPath();
    void showMap();
    // Only on the map: back to the front page.
    void closeMap();
    void showExplanation();
    void startLevel(std::int64_t level);
    void closeSession(bool toPath);
    void finishLevel(std::int64_t level);
    // Only on a level moment: its card, or the all-done splash after level 60.
    void finishMoment();
    // Only on a level card: the next level's session (at most level 60).
    void continueFromCard();
    // Only on a level card: the path, with the next level current.
    void pathFromCard();

    friend bool operator==(const TeachFlow&, const TeachFlow&) = default;
};

} // namespace quillotte
