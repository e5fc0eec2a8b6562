/*
 * Runs the shared PasteboardContract tests against FakePasteboard, with a settle that does
 * nothing, so changes must show at once.
 */
#include "Platform/Pasteboard/FakePasteboard.h"
#include "Platform/tests/Pasteboard/PasteboardContract.h"

namespace quillotte::platform {
namespace {

struct FakeBackend {
    static std::unique_ptr<Pasteboard> make() { return std::make_unique<FakePasteboard>(); }
    static void settle() {}
};

INSTANTIATE_TYPED_TEST_SUITE_P(Fake, PasteboardContract, FakeBackend);

} // namespace
} // namespace quillotte::platform
