#pragma once

class QMessageBox;

namespace quillotte {

// A question box is only as wide as its buttons and wrapped text, so a
// window manager cuts its title down to a few letters ("Delete … ations?").
// This widens the box to hold its whole title beside the title bar's own
// buttons. Call after the title is set; main thread.
namespace QuestionBoxWidth {

// Room the title bar keeps for its buttons and margins.
inline constexpr int titleBarAllowance = 140;

void fitTitle(QMessageBox& box);
// The width the box needs for its title to stand whole.
int widthForTitle(const QMessageBox& box);

} // namespace QuestionBoxWidth
} // namespace quillotte
