/*
 * Maps an emphasis to a concrete button class, handing the title and parent straight to its
 * constructor.
 */
#include "DictationUI/Onboarding/SetupButtonStyle.h"

#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Kit/BorderedButton.h"

namespace quillotte {

QAbstractButton* makeSetupStyledButton(SetupButtonEmphasis emphasis, const QString& title, QWidget* parent) {
    switch (emphasis) {
    case SetupButtonEmphasis::prominent:
        return new EditorialProminentButton(title, parent);
    case SetupButtonEmphasis::bordered:
        return new BorderedButton(title, parent);
    case SetupButtonEmphasis::quiet:
        return new QuietButton(title, false, {}, parent);
    }
    // Reached by a value outside the three enumerators, which then gets a bordered button.
    return new BorderedButton(title, parent);
}

} // namespace quillotte
