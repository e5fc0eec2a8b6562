#pragma once

#include <set>
#include <string>

namespace quillotte {

// The X-SAMPA phoneme symbols a speech model accepts for its locale.
// Symbols compare exactly, letter case included ("t" and "T" differ).
struct PhonemeSymbolSet {
    std::string localeIdentifier;
    std::set<std::string> symbols;

    // No locale and no symbol: the model publishes no list.
    static const PhonemeSymbolSet& none();
    bool isEmpty() const { return symbols.empty(); }

    friend bool operator==(const PhonemeSymbolSet& a, const PhonemeSymbolSet& b);
};

} // namespace quillotte
