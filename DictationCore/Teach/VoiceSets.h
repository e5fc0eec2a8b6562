#pragma once

#include "DictationCore/Support/DecodingError.h"
#include "DictationCore/Teach/VoiceSentence.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// A text source the sets file credits.
struct VoiceSource {
    std::string name;
    std::string url;
    std::string licence;

    friend bool operator==(const VoiceSource& a, const VoiceSource& b) {
        return canonicallyEqual(a.name, b.name) && canonicallyEqual(a.url, b.url) &&
               canonicallyEqual(a.licence, b.licence);
    }
};

// The templates the adaptive chapters write sentences from: word and pair
// templates take one word ("%@"), sound carriers are whole sentences dense in
// one sound.
struct VoiceCarriers {
    struct SoundCarrier {
        std::string sound;
        std::string text;

        friend bool operator==(const SoundCarrier& a, const SoundCarrier& b) {
            return canonicallyEqual(a.sound, b.sound) && canonicallyEqual(a.text, b.text);
        }
    };

    std::vector<std::string> words;
    std::vector<SoundCarrier> sounds;
    std::vector<std::string> pairs;

    friend bool operator==(const VoiceCarriers& a, const VoiceCarriers& b) {
        return canonicallyEqualList(a.words, b.words) && a.sounds == b.sounds && canonicallyEqualList(a.pairs, b.pairs);
    }
};

// The decoded sets file; used only while loading.
struct VoiceSetsFile {
    struct Level {
        std::int64_t number = 0; // 1 to 5 within the chapter
        std::vector<VoiceSentence> sentences;
    };
    struct Chapter {
        std::int64_t number = 0;
        std::string name;
        std::vector<Level> levels;
    };

    std::int64_t version = 0;
    std::vector<VoiceSentence> shortSet;
    std::vector<Chapter> chapters;
    VoiceCarriers carrierTemplates;
    std::vector<VoiceSource> sources;

    // The file's JSON: keys matched exactly, unknown keys ignored, every key
    // required except a sentence's "unknownWords" and "kind" (absent or null
    // give none); "isPrompt" is never read.
    [[nodiscard]] static tl::expected<VoiceSetsFile, DecodingError> decode(std::string_view json);
};

// All sentence material of the voice-training course. Immutable once made;
// share it freely between threads.
struct VoiceSets {
    // The course's fixed numbers.
    static constexpr std::int64_t shortSetSize = 20;
    static constexpr std::int64_t sentencesPerLevel = 5;
    static constexpr std::int64_t levelsPerChapter = 5;
    static constexpr std::int64_t chapterCount = 12;
    static constexpr std::int64_t levelCount = 60;
    static constexpr std::int64_t deepSetSize = 300;

    std::vector<VoiceSentence> shortSet;
    // Levels numbered across the deep set, in chapter and level order.
    std::vector<VoiceLevel> fixedLevels;
    VoiceCarriers carriers;
    std::vector<VoiceSource> sources;

    VoiceSets() = default;
    explicit VoiceSets(const VoiceSetsFile& file);

    // The sets of the application's resource "VoiceSets.json", read once per
    // process on first use (from any thread); none when the file is missing
    // or does not decode.
    static const std::optional<VoiceSets>& fromResource();
    // Where that resource is looked for: in the folder the program names
    // (its installed resources), else in the resources of the source tree
    // it was built from. Linux has no library resource bundles, so the file
    // ships with the application's resources.
    static std::filesystem::path resourceFile();
    // Names the program's resource folder; called once at start, before the
    // sets are first read.
    static void useResourceFolder(std::filesystem::path folder);
    // Reads and decodes one sets file; none on any failure.
    static std::optional<VoiceSets> load(const std::filesystem::path& file);

    // Every sentence of the short set and the fixed levels by id; a later
    // sentence with the same id replaces an earlier one.
    SentencesByID sentencesByID() const;
    // sentencesByID of fromResource, empty without sets.
    static SentencesByID resourceSentences();

    friend bool operator==(const VoiceSets&, const VoiceSets&) = default;
};

} // namespace quillotte
