#pragma once

#include "DictationUI/Onboarding/SetupButtonEmphasis.h"

#include <QString>

class QAbstractButton;
class QWidget;

namespace quillotte {

// A button in the look of its emphasis, shared by the set-up window and the
// voice pages: prominent is the editorial filled button, bordered the
// platform's bordered button, quiet the quiet capsule, never destructive.
// Callers add their own size, focus and title handling.
QAbstractButton* makeSetupStyledButton(SetupButtonEmphasis emphasis, const QString& title, QWidget* parent);

} // namespace quillotte
