// Typed Unicode speed: characters per second that reach a real Qt text field
// through XTest, counting from the first key until the field holds them all
// (the window asked every half millisecond), and checking at the end over
// AT-SPI that they are the characters typed. In the mixed text a third of the characters are
// missing from the US keymap and go through remapped spare keys, mapped
// anew in every round. Needs the test desktop:
//   scripts/with-desktop.sh build/bench/quillotte-bench-insertion
// Without a display every benchmark is reported skipped, with the reason.
#include "DictationCore/Text/Graphemes.h"
#include "Platform/Accessibility/AtspiTextFieldAccess.h"
#include "Platform/Input/XTestKeyPoster.h"
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

namespace {

using namespace quillotte;

std::string fieldText(platform::AtspiTextFieldAccess& accessibility) {
    const auto field = accessibility.focusedField();
    if (!field) return {};
    const auto value = field->value();
    return value ? *value : std::string();
}

void typeInto(benchmark::State& state, const std::string& piece) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run it inside scripts/with-desktop.sh");
        return;
    }
    auto window = testing::FieldWindowProcess::start({"--multiline"});
    auto desktop = testing::X11TestDesktop::connect();
    auto keys = platform::XTestKeyPoster::create();
    auto accessibility = platform::AtspiTextFieldAccess::create();
    if (!window || !desktop || !keys || !accessibility) {
        state.SkipWithError("the test desktop is not complete");
        return;
    }
    testing::eventually([&] {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(desktop->display(), window->window(), &attributes) &&
               attributes.map_state == IsViewable;
    });
    desktop->makeFrontmost(window->window());
    testing::eventually([&] { return accessibility->focusedField() != nullptr; });

    const std::size_t perPiece = characterCount(piece);
    std::size_t expected = 0;
    std::string typed;
    for (auto _ : state) {
        expected += perPiece;
        typed += piece;
        const auto start = std::chrono::steady_clock::now();
        if (!keys->typeText(piece)) {
            state.SkipWithError("typing failed");
            return;
        }
        // A piece takes a few milliseconds to arrive: the window is asked for
        // its text every half millisecond (its own pipe, much lighter than a
        // read over the accessibility bus).
        const auto deadline = start + std::chrono::seconds(60);
        bool arrived = false;
        while (!arrived && std::chrono::steady_clock::now() < deadline) {
            const std::optional<testing::FieldState> seen = window->state();
            arrived = seen && characterCount(seen->text) >= expected;
            if (!arrived) std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        if (!arrived) {
            state.SkipWithError("the field never showed the typed text");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // Each round maps the missing characters' keys anew, untimed.
        keys->restoreKeymap();
    }
    // The characters must be the ones typed, not only as many.
    if (fieldText(*accessibility) != typed) {
        state.SkipWithError("the field shows other characters than were typed");
        return;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(expected));
    state.counters["chars/s"] = benchmark::Counter(static_cast<double>(expected), benchmark::Counter::kIsRate);
}

void BM_TypedKeymapCharacters(benchmark::State& state) {
    typeInto(state, "the quick brown fox jumps over the lazy dog ");
}
void BM_TypedUnicodeMixed(benchmark::State& state) { typeInto(state, "Café naïve – Grüße ✓ 😀 日本 "); }

BENCHMARK(BM_TypedKeymapCharacters)->Iterations(20)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_TypedUnicodeMixed)->Iterations(20)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
