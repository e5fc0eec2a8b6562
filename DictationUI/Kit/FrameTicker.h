#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace quillotte {

// A clock for motion that runs until stopped (a sweep, a pulse): calls
// `tick` on every animation frame of Qt's animation timer, at most 60 times
// a second, and costs nothing while stopped. Main thread.
class FrameTicker final : public QObject {
    Q_OBJECT
public:
    explicit FrameTicker(QObject* parent = nullptr);
    ~FrameTicker() override;

    void setRunning(bool running);
    bool isRunning() const;

Q_SIGNALS:
    void tick();

private:
    class Clock;
    std::unique_ptr<Clock> clock_;
};

} // namespace quillotte
