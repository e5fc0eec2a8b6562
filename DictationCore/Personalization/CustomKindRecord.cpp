#include "DictationCore/Personalization/CustomKindRecord.h"

#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Trimming.h"

namespace quillotte {

std::string CustomKindRecord::normalizedInitialLetter() const {
    for (const std::string* source : {&initialLetter, &name}) {
        if (auto first = firstCharacter(trimmingWhiteSpaceAndNewlines(*source))) return uppercased(*first);
    }
    return "\u00B7";
}

} // namespace quillotte
