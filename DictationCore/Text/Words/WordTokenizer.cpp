#include "DictationCore/Text/Words/WordTokenizer.h"

#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Utf8.h"

namespace quillotte {
namespace {

// One pass over the characters; the pieces are byte ranges of the input, so
// the rebuilt text is the input byte for byte, ill-formed bytes included.
class Tokenizing {
public:
    explicit Tokenizing(std::string_view text) : text_(text) {}

    TokenizedText run() {
        for (const ByteRange& character : characterRanges(text_)) {
            const std::string_view c = character.of(text_);
            if (WordTokenizer::isWordCharacter(c)) {
                if (!inWord_ && !pending_.empty()) {
                    attach(pending_);
                    pending_.clear();
                }
                word_.push_back(c);
                inWord_ = true;
            } else {
                if (inWord_) finishWord();
                pending_ += c;
                inWord_ = false;
            }
        }
        if (inWord_) finishWord();
        if (!pending_.empty()) attach(pending_);
        return std::move(result_);
    }

private:
    void attach(std::string_view piece) {
        if (result_.words.empty())
            result_.leading += piece;
        else
            result_.separators.back() += piece;
    }

    // The word's characters are kept as views until it is finished, so only
    // its edges are looked at again for apostrophes.
    void finishWord() {
        std::size_t begin = 0;
        std::size_t end = word_.size();
        while (begin < end && isApostropheLike(word_[begin])) ++begin;
        if (begin == end) {
            for (std::string_view c : word_) pending_ += c;
        } else {
            while (end > begin && isApostropheLike(word_[end - 1])) --end;
            std::string lead;
            for (std::size_t i = 0; i < begin; ++i) lead += word_[i];
            attach(lead);
            std::string core;
            for (std::size_t i = begin; i < end; ++i) core += word_[i];
            std::string trail;
            for (std::size_t i = end; i < word_.size(); ++i) trail += word_[i];
            result_.words.push_back(std::move(core));
            result_.separators.push_back(std::move(trail));
        }
        word_.clear();
    }

    std::string_view text_;
    TokenizedText result_;
    std::vector<std::string_view> word_;
    std::string pending_;
    bool inWord_ = false;
};

// Folds, then keeps the scalars that pass `keep`.
template <class Keep>
std::string foldedKeeping(std::string_view text, Keep keep) {
    std::string out;
    for (UnicodeScalar scalar : decodeScalars(comparisonFold(text)))
        if (keep(scalar)) appendScalar(out, scalar);
    return out;
}

} // namespace

bool WordTokenizer::isWordCharacter(std::string_view character) {
    return isLetter(character) || isNumber(character) || isApostropheLike(character);
}

TokenizedText WordTokenizer::tokenizeBody(std::string_view text) { return Tokenizing(text).run(); }

TokenizedText WordTokenizer::tokenize(std::string_view text) { return tokenizeBody(text); }

std::vector<std::string> WordTokenizer::words(std::string_view text) { return tokenize(text).words; }

std::string WordTokenizer::foldedWords(std::string_view text) {
    const std::string kept =
        foldedKeeping(text, [](UnicodeScalar s) { return isAlphanumeric(s) || s == U' '; });
    // Only U+0020 is left as whitespace: split on it, drop empty pieces.
    std::string out;
    std::size_t i = 0;
    while (i < kept.size()) {
        while (i < kept.size() && kept[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < kept.size() && kept[i] != ' ') ++i;
        if (i > start) {
            if (!out.empty()) out += ' ';
            out.append(kept, start, i - start);
        }
    }
    return out;
}

std::string WordTokenizer::compactKey(std::string_view text) {
    return foldedKeeping(text, [](UnicodeScalar s) { return isAlphanumeric(s); });
}

} // namespace quillotte
