#pragma once

#include <atomic>
#include <functional>

namespace quillotte::platform {

// The thread a key watch runs its slices on: detached, named for the
// process's thread list, and counted in `live` from before it starts until
// its body has returned and let go of what it captured, so tests can wait
// for every watch thread to be done before they tear down what the threads
// use. Nobody joins it: its owner asks its body to return (a stop flag and
// KeyWatcher::wake) and does not wait.
class KeyWatchThread {
public:
    // False, with `live` as before, when no thread could be made. The name
    // must outlive the thread (a literal); Linux keeps 15 characters of it.
    static bool start(const char* name, std::atomic<int>& live, std::function<void()> body);
};

} // namespace quillotte::platform
