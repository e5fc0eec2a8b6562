/*
 * Keeps the invitation card's up or down state in step with the stored state, asking the rule
 * before a showing and writing the state back on a showing or an answer.
 */
#include "DictationUI/Teach/TeachInvitationModel.h"

namespace quillotte {

TeachInvitationModel::TeachInvitationModel(Read read, Write write, Now now, std::function<Calendar()> calendar)
    : read_(std::move(read)), write_(std::move(write)), now_(std::move(now)), calendar_(std::move(calendar)) {
    if (!calendar_) calendar_ = [] { return Calendar::gregorian(TimeZone::current()); };
}

void TeachInvitationModel::evaluate(const TeachInvitationContext& context,
                                    std::optional<TeachInvitation::Surface> surface) {
    if (!surface) {
        isShowing.set(false);
        return;
    }
    // Evaluating again while the card is up must stop here, or one showing would be written twice.
    if (isShowing.get()) return;
    const TeachInvitationState state = read_();
    if (!TeachInvitation::shouldShow(state, context, now_(), calendar_())) return;
    write_(state.shown(now_()));
    isShowing.set(true);
}

void TeachInvitationModel::dismiss() {
    write_(read_().dismissed());
    isShowing.set(false);
}

void TeachInvitationModel::accept() {
    write_(read_().taken());
    isShowing.set(false);
}

} // namespace quillotte
