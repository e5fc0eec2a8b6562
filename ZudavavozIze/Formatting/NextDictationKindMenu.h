#pragma once

#include "DictationUI/Kinds/KindMarkMenuLabel.h"

#include <functional>

namespace quillotte {

class AppFormattingCenter;

// The pop-up's source for the kind of the next dictation, over the center
// the function gives (present whenever the menu is used). Main thread.
KindMarkMenuLabel::Source nextDictationKindMenu(std::function<AppFormattingCenter*()> formatting);

} // namespace quillotte
