#include "Platform/Input/KeyWatchThread.h"

#include <pthread.h>

#include <system_error>
#include <thread>

namespace quillotte::platform {

bool KeyWatchThread::start(const char* name, std::atomic<int>& live, std::function<void()> body) {
    ++live;
    try {
        // Named from inside, so the body already runs under its name.
        std::thread thread([body = std::move(body), name, &live]() mutable {
            pthread_setname_np(pthread_self(), name);
            body();
            // What the body holds (its owner) goes before the count says so.
            body = nullptr;
            --live;
        });
        thread.detach();
        return true;
    } catch (const std::system_error&) {
        --live;
        return false;
    }
}

} // namespace quillotte::platform
