/*
 * Sizes that follow the reading scale; a body of 14 gives a note column of 591.5.
 */
#include "DictationUI/Onboarding/SetupStepLook.h"

#include "DictationUI/Design/EditorialType.h"

namespace quillotte::SetupStepLook {

double bodySize(double readingScale) { return EditorialType::readingFontSize(readingScale); }

double noteColumnWidth(double readingScale) { return 1.3 * 32.5 * bodySize(readingScale); }

} // namespace quillotte::SetupStepLook
