/*
 * Chooses by the correction flag alone, never by whether a text is empty; the overload for a
 * dictation reads its fields and defers to the other.
 */
#include "DictationData/History/CurrentText.h"

#include "DictationData/Models/Dictation.h"

namespace quillotte {

std::string currentText(const Dictation& dictation) {
    return currentText(dictation.get(Dictation::insertedText), dictation.get(Dictation::finalText),
                       dictation.wasCorrected());
}

std::string currentText(const std::string& insertedText, const std::string& finalText, bool wasCorrected) {
    return wasCorrected ? finalText : insertedText;
}

} // namespace quillotte
