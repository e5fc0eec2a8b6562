#include "DictationUI/Kit/QuestionBoxWidth.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include <cmath>

namespace quillotte::QuestionBoxWidth {

int widthForTitle(const QMessageBox& box) {
    // Title bars draw in a bold face, often larger than the box's own.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int title = metrics.horizontalAdvance(box.windowTitle());
    return static_cast<int>(std::ceil(title * 1.15)) + titleBarAllowance;
}

void fitTitle(QMessageBox& box) {
    // The box's grid lays its parts out anew on every show; a spacer row as
    // wide as the title is the one width it keeps.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    grid->addItem(new QSpacerItem(widthForTitle(box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                  1, grid->columnCount());
}

} // namespace quillotte::QuestionBoxWidth
