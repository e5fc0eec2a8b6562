// The main of every desktop test executable: Xlib is made safe for threads
// before anything touches X, and no key stays down from one test to the next.
#include "Platform/X11/XlibThreads.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

void releaseKeys(const char* when) {
    if (!std::getenv("DISPLAY")) return;
    for (unsigned code : quillotte::testing::X11TestDesktop::releaseEveryHeldKey()) {
        std::fprintf(stderr, "desktop test: key code %u was still down %s, released it\n", code, when);
    }
}

class KeyReleaser final : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { releaseKeys("after the test"); }
};

} // namespace

int main(int argc, char** argv) {
    quillotte::platform::initialiseXlibThreads();
    ::testing::InitGoogleTest(&argc, argv);
    // An earlier test process may have crashed with a key down.
    releaseKeys("before the first test");
    ::testing::UnitTest::GetInstance()->listeners().Append(new KeyReleaser);
    return RUN_ALL_TESTS();
}
