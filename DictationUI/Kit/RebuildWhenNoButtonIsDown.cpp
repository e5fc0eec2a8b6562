/*
 * Runs a view's rebuild callback, putting it off in 50 ms waits while a button is down. Each
 * timeout calls request again, so requests made meanwhile end in one rebuild.
 */
#include "DictationUI/Kit/RebuildWhenNoButtonIsDown.h"

#include <QAbstractButton>
#include <QTimer>
#include <QWidget>

namespace quillotte {

RebuildWhenNoButtonIsDown::RebuildWhenNoButtonIsDown(QWidget* view, std::function<void()> rebuild)
    : QObject(view), view_(view), rebuild_(std::move(rebuild)), wait_(new QTimer(this)) {
    wait_->setSingleShot(true);
    wait_->setInterval(50);
    connect(wait_, &QTimer::timeout, this, [this] { request(); });
}

void RebuildWhenNoButtonIsDown::request() {
    for (const QAbstractButton* button : view_->findChildren<QAbstractButton*>())
        if (button->isDown()) {
            // A running wait is not restarted, or frequent requests could keep pushing the next
            // check back.
            if (!wait_->isActive()) wait_->start();
            return;
        }
    wait_->stop();
    rebuild_();
}

} // namespace quillotte
