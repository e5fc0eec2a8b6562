#include "DictationCore/Text/Words/WordTokenizer.h"

#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Utf8.h"

namespace quillotte {
namespace {

// One pass over the characters. The pending separator and the current word
// are always contiguous runs of the input, so they are kept as byte offsets;
// the pieces are cut from the input, which makes the rebuilt text the input
// byte for byte, ill-formed bytes included.
class Tokenizing {
public:
    explicit Tokenizing(std::string_view text) : text_(text), characters_(characterRanges(text)) {}

    TokenizedText run() {
        for (std::size_t c = 0; c < characters_.size(); ++c) {
            if (WordTokenizer::isWordCharacter(characters_[c].of(text_))) {
                if (!inWord_) {
                    attach(pendingBegin_, characters_[c].begin);
                    wordFirst_ = c;
                    inWord_ = true;
                }
            } else if (inWord_) {
                finishWord(c);
                inWord_ = false;
            }
        }
        if (inWord_) finishWord(characters_.size());
        attach(pendingBegin_, text_.size());
        return std::move(result_);
    }

private:
    void attach(std::size_t begin, std::size_t end) {
        if (begin >= end) return;
        const std::string_view piece = text_.substr(begin, end - begin);
        if (result_.words.empty())
            result_.leading += piece;
        else
            result_.separators.back() += piece;
    }

    bool isApostrophe(std::size_t c) const { return isApostropheLike(characters_[c].of(text_)); }

    // The word is characters [wordFirst_, end); only its edges are looked at
    // again, for apostrophes.
    void finishWord(std::size_t end) {
        std::size_t coreFirst = wordFirst_;
        while (coreFirst < end && isApostrophe(coreFirst)) ++coreFirst;
        if (coreFirst == end) {
            // A run of apostrophes only: it stays in the pending separator.
            pendingBegin_ = characters_[wordFirst_].begin;
            return;
        }
        std::size_t coreEnd = end;
        while (coreEnd > coreFirst && isApostrophe(coreEnd - 1)) --coreEnd;
        attach(characters_[wordFirst_].begin, characters_[coreFirst].begin);
        const std::size_t wordBegin = characters_[coreFirst].begin;
        const std::size_t wordEnd = characters_[coreEnd - 1].end;
        const std::size_t trailEnd = characters_[end - 1].end;
        result_.words.emplace_back(text_.substr(wordBegin, wordEnd - wordBegin));
        result_.separators.emplace_back(text_.substr(wordEnd, trailEnd - wordEnd));
        pendingBegin_ = trailEnd;
    }

    std::string_view text_;
    std::vector<ByteRange> characters_;
    TokenizedText result_;
    std::size_t pendingBegin_ = 0;
    std::size_t wordFirst_ = 0;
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
    if (character.size() == 1) {
        const char c = character[0];
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'';
    }
    if (isApostropheLike(character)) return true;
    const auto first = firstScalar(character);
    return first && (isLetter(*first) || isNumber(*first));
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
