#pragma once

#include <memory>
#include <string>

namespace quillotte::testing {

// A process of the test desktop that is not the application but holds a
// well-known name on the session bus and serves nothing under it (a
// stranger in the application's place). The name is held while the object
// lives.
class BusNameHolder {
public:
    // Null when the name could not be taken.
    static std::unique_ptr<BusNameHolder> hold(const std::string& name);
    ~BusNameHolder();
    BusNameHolder(const BusNameHolder&) = delete;
    BusNameHolder& operator=(const BusNameHolder&) = delete;

private:
    struct Impl;
    explicit BusNameHolder(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace quillotte::testing
