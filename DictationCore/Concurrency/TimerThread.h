#pragma once

#include <string>
#include <thread>

namespace quillotte {

class TimerfdTimerQueue;

// A thread that serves one timer queue: it waits for the queue's timerfd and
// posts the due jobs. Destruction stops and joins it.
class TimerThread {
public:
    TimerThread(TimerfdTimerQueue& queue, std::string name);
    ~TimerThread();
    TimerThread(const TimerThread&) = delete;
    TimerThread& operator=(const TimerThread&) = delete;

private:
    void run();

    TimerfdTimerQueue& queue_;
    std::string name_;
    int stopFd_;
    std::thread thread_;
};

} // namespace quillotte
