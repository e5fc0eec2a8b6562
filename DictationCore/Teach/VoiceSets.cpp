/*
 * Turns the JSON sets file into the course's sentence material. `VoiceSetsFile::decode` parses the
 * text and walks it from the top through one small decoder for each kind of object; a decoder
 * returns its value or the first error it meets, which passes up unchanged, so a single bad
 * element rejects the whole file. The `VoiceSets` constructor then orders chapters and levels and
 * gives the levels numbers that run across chapters. `load` joins reading, decoding and
 * construction and reduces a failure to no value, and `fromResource` keeps one such result for the
 * life of the process.
 */
#include "DictationCore/Teach/VoiceSets.h"

#include "DictationCore/Personalization/JsonFields.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace quillotte {
namespace {

using json = nlohmann::ordered_json;
using Path = std::vector<std::string>;
template <class T>
using Decoded = tl::expected<T, DecodingError>;

// Takes the path by value, so the caller's path stays as it was and can be extended again for the
// next member.
Path extended(Path path, std::string key) {
    path.push_back(std::move(key));
    return path;
}

DecodingError mismatch(Path path, std::string_view expected) {
    return DecodingError{DecodingError::Kind::typeMismatch, std::move(path),
                         "Expected to decode " + std::string(expected) + " but found another type instead."};
}

// A required array member, each element decoded by `element`.
template <class T, class F>
Decoded<std::vector<T>> array(const json& object, std::string_view key, const Path& path, F element) {
    auto member = JsonFields::member(object, key, path);
    if (!member) return tl::unexpected(member.error());
    // The path grows by the key here and by the index for each element, so an error in the third
    // level of the first chapter has a path that begins "chapters", "Index 0", "levels", "Index
    // 2".
    const Path here = extended(path, std::string(key));
    if (!(*member)->is_array()) return tl::unexpected(mismatch(here, "Array<Any>"));
    std::vector<T> out;
    out.reserve((*member)->size());
    for (std::size_t i = 0; i < (*member)->size(); ++i) {
        Decoded<T> value = element((*member)->at(i), extended(here, "Index " + std::to_string(i)));
        // The first element that fails ends the decoding, and the elements already decoded are
        // dropped with `out`.
        if (!value) return tl::unexpected(value.error());
        out.push_back(std::move(*value));
    }
    return out;
}

Decoded<std::string> stringElement(const json& value, const Path& path) {
    if (!value.is_string()) {
        // Null is told apart from a wrong type: it reports valueNotFound, while a number or an
        // object reports typeMismatch.
        if (value.is_null())
            return tl::unexpected(DecodingError{DecodingError::Kind::valueNotFound, path,
                                                "Expected String value but found null instead."});
        return tl::unexpected(mismatch(path, "String"));
    }
    return value.get<std::string>();
}

Decoded<std::vector<std::string>> strings(const json& object, std::string_view key, const Path& path) {
    return array<std::string>(object, key, path, stringElement);
}

// Decodes one sentence, for the short set and the levels alike. `isPrompt` keeps its default of
// false, whatever the object holds under that name.
Decoded<VoiceSentence> sentence(const json& value, const Path& path) {
    if (auto object = JsonFields::requireObject(value, path); !object) return tl::unexpected(object.error());
    VoiceSentence s;
    auto id = JsonFields::string(value, "id", path);
    if (!id) return tl::unexpected(id.error());
    auto text = JsonFields::string(value, "text", path);
    if (!text) return tl::unexpected(text.error());
    auto sounds = strings(value, "sounds", path);
    if (!sounds) return tl::unexpected(sounds.error());
    s.id = std::move(*id);
    s.text = std::move(*text);
    s.sounds = std::move(*sounds);
    // An absent key and a null both leave the field without a value, but a present value of
    // another type still fails the sentence. An empty list is kept as a list, which does not
    // compare equal to none.
    if (const auto found = value.find("unknownWords"); found != value.end() && !found->is_null()) {
        auto words = strings(value, "unknownWords", path);
        if (!words) return tl::unexpected(words.error());
        s.unknownWords = std::move(*words);
    }
    if (const auto found = value.find("kind"); found != value.end() && !found->is_null()) {
        auto kind = JsonFields::string(value, "kind", path);
        if (!kind) return tl::unexpected(kind.error());
        s.kind = std::move(*kind);
    }
    return s;
}

// The level number is passed on as written, still counted within its chapter; the `VoiceSets`
// constructor turns it into the number across the deep set.
Decoded<VoiceSetsFile::Level> level(const json& value, const Path& path) {
    if (auto object = JsonFields::requireObject(value, path); !object) return tl::unexpected(object.error());
    auto number = JsonFields::wholeNumber(value, "number", path);
    if (!number) return tl::unexpected(number.error());
    auto sentences = array<VoiceSentence>(value, "sentences", path, sentence);
    if (!sentences) return tl::unexpected(sentences.error());
    return VoiceSetsFile::Level{*number, std::move(*sentences)};
}

Decoded<VoiceSetsFile::Chapter> chapter(const json& value, const Path& path) {
    if (auto object = JsonFields::requireObject(value, path); !object) return tl::unexpected(object.error());
    auto number = JsonFields::wholeNumber(value, "number", path);
    if (!number) return tl::unexpected(number.error());
    auto name = JsonFields::string(value, "name", path);
    if (!name) return tl::unexpected(name.error());
    auto levels = array<VoiceSetsFile::Level>(value, "levels", path, level);
    if (!levels) return tl::unexpected(levels.error());
    return VoiceSetsFile::Chapter{*number, std::move(*name), std::move(*levels)};
}

Decoded<VoiceCarriers::SoundCarrier> soundCarrier(const json& value, const Path& path) {
    if (auto object = JsonFields::requireObject(value, path); !object) return tl::unexpected(object.error());
    // The JSON key is "phoneme" although the field is `sound`; with another key here, files that
    // use "phoneme" would no longer decode.
    auto sound = JsonFields::string(value, "phoneme", path);
    if (!sound) return tl::unexpected(sound.error());
    auto text = JsonFields::string(value, "text", path);
    if (!text) return tl::unexpected(text.error());
    return VoiceCarriers::SoundCarrier{std::move(*sound), std::move(*text)};
}

Decoded<VoiceCarriers> carriers(const json& object, const Path& parent) {
    auto member = JsonFields::member(object, "carrierTemplates", parent);
    if (!member) return tl::unexpected(member.error());
    // The first star unwraps the result and the second follows what it holds, so the error check
    // above has to come first.
    const json& value = **member;
    const Path path = extended(parent, "carrierTemplates");
    if (auto checked = JsonFields::requireObject(value, path); !checked) return tl::unexpected(checked.error());
    auto words = strings(value, "words", path);
    if (!words) return tl::unexpected(words.error());
    auto sounds = array<VoiceCarriers::SoundCarrier>(value, "sounds", path, soundCarrier);
    if (!sounds) return tl::unexpected(sounds.error());
    auto pairs = strings(value, "pairs", path);
    if (!pairs) return tl::unexpected(pairs.error());
    return VoiceCarriers{std::move(*words), std::move(*sounds), std::move(*pairs)};
}

Decoded<VoiceSource> source(const json& value, const Path& path) {
    if (auto object = JsonFields::requireObject(value, path); !object) return tl::unexpected(object.error());
    auto name = JsonFields::string(value, "name", path);
    if (!name) return tl::unexpected(name.error());
    auto url = JsonFields::string(value, "url", path);
    if (!url) return tl::unexpected(url.error());
    auto licence = JsonFields::string(value, "licence", path);
    if (!licence) return tl::unexpected(licence.error());
    return VoiceSource{std::move(*name), std::move(*url), std::move(*licence)};
}

} // namespace

tl::expected<VoiceSetsFile, DecodingError> VoiceSetsFile::decode(std::string_view text) {
    // With exceptions off, a syntax error gives a discarded value instead of a throw, so that
    // check must come before the document is used.
    const json document = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded())
        return tl::unexpected(DecodingError{DecodingError::Kind::dataCorrupted, {},
                                            "The given data was not valid JSON."});
    const Path root;
    if (auto object = JsonFields::requireObject(document, root); !object) return tl::unexpected(object.error());
    VoiceSetsFile file;
    // The sections are decoded in a fixed order, so when several are wrong the error returned is
    // that of the first in this order. `file` is filled only after all of them have succeeded.
    auto version = JsonFields::wholeNumber(document, "version", root);
    if (!version) return tl::unexpected(version.error());
    auto shortSet = array<VoiceSentence>(document, "shortSet", root, sentence);
    if (!shortSet) return tl::unexpected(shortSet.error());
    auto chapters = array<Chapter>(document, "chapters", root, chapter);
    if (!chapters) return tl::unexpected(chapters.error());
    auto templates = carriers(document, root);
    if (!templates) return tl::unexpected(templates.error());
    auto sources = array<VoiceSource>(document, "sources", root, source);
    if (!sources) return tl::unexpected(sources.error());
    file.version = *version;
    file.shortSet = std::move(*shortSet);
    file.chapters = std::move(*chapters);
    file.carrierTemplates = std::move(*templates);
    file.sources = std::move(*sources);
    return file;
}

VoiceSets::VoiceSets(const VoiceSetsFile& file)
    : shortSet(file.shortSet), carriers(file.carrierTemplates), sources(file.sources) {
    // Sorting pointers leaves the const input untouched and copies no sentence lists while
    // ordering. The pointers lead into `file` and are used only within this constructor.
    std::vector<const VoiceSetsFile::Chapter*> chapters;
    for (const auto& c : file.chapters) chapters.push_back(&c);
    // The sort is stable, so chapters with the same number stay in file order; both are kept, not
    // merged.
    std::stable_sort(chapters.begin(), chapters.end(), [](auto* a, auto* b) { return a->number < b->number; });
    for (const VoiceSetsFile::Chapter* c : chapters) {
        std::vector<const VoiceSetsFile::Level*> levels;
        for (const auto& l : c->levels) levels.push_back(&l);
        std::stable_sort(levels.begin(), levels.end(), [](auto* a, auto* b) { return a->number < b->number; });
        // Level 2 of chapter 3 becomes (3 - 1) * 5 + 2 = 12. The numbers come from the file's own
        // fields and not from positions, so a missing level leaves a gap and does not shift the
        // later ones.
        for (const VoiceSetsFile::Level* l : levels)
            fixedLevels.push_back(VoiceLevel{(c->number - 1) * levelsPerChapter + l->number, c->number, l->sentences});
    }
}

std::optional<VoiceSets> VoiceSets::load(const std::filesystem::path& file) {
    // Binary mode hands the bytes to the parser as stored, without line-end translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    auto decoded = VoiceSetsFile::decode(bytes);
    if (!decoded) return std::nullopt;
    return VoiceSets(*decoded);
}

const std::optional<VoiceSets>& VoiceSets::fromResource() {
    // The language runs this initialisation once, even when several threads arrive together. An
    // empty result is kept as well: the file is not tried again, and a resource folder named after
    // the first call has no effect here.
    static const std::optional<VoiceSets> sets = load(resourceFile());
    return sets;
}

SentencesByID VoiceSets::sentencesByID() const {
    SentencesByID byID;
    // The short set goes in first, so when an id occurs in both, the sentence of the fixed level
    // is the one that remains.
    for (const VoiceSentence& s : shortSet) byID.insert_or_assign(s.id, s);
    for (const VoiceLevel& level : fixedLevels)
        for (const VoiceSentence& s : level.sentences) byID.insert_or_assign(s.id, s);
    return byID;
}

SentencesByID VoiceSets::resourceSentences() {
    // The sets are shared, but the map is built anew on each call and belongs to the caller.
    const auto& sets = fromResource();
    return sets ? sets->sentencesByID() : SentencesByID{};
}

} // namespace quillotte
