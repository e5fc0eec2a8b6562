/*
 * Asks the accessibility interface what stands before the caret, once as text and once as a
 * rectangle on screen. Both readings go from the process to its focused element, refuse secure
 * fields before asking for any range, and then work from the location of the selection. Every step
 * is a blocking call to another program, so the clock is checked between steps and a reading gives
 * up with none once its time is spent. caretContext is the asynchronous way in for the text: it
 * checks policy and target, then moves the blocking work to the pool.
 */
#include "ZudavavozIze/Session/AccessibilityCaretContextReader.h"

#include "DictationCore/Concurrency/RunBlocking.h"
#include "DictationCore/Insertion/CaretContextPolicy.h"

#include <algorithm>
#include <cmath>

namespace quillotte {

namespace {

constexpr std::int64_t contextWindow = 200;
constexpr std::int64_t notFound = 2147483647;
// A reading complete only after this is dropped, whatever the time limit.
constexpr Duration acceptanceLimit = milliseconds(150);
constexpr double maximumWholeRunHeight = 40;

// A location or length at or above `notFound` means no range, just as a negative one does.
bool isValidRange(const platform::TextRange& r) {
    return r.location >= 0 && r.length >= 0 && r.location < notFound && r.length < notFound;
}

// Flips the vertical axis: on a screen 1080 high, a rectangle with y 100 and height 20 has its
// lower edge at 120 from the top, which becomes y = 960.
AccessibilityCaretContextReader::Rect toBottomLeft(const platform::ScreenRect& r, double primaryScreenHeight) {
    return {r.x, primaryScreenHeight - (r.y + r.height), std::abs(r.width), std::abs(r.height)};
}

// The comparisons are strict, so rectangles that merely share an edge do not intersect.
bool intersects(const AccessibilityCaretContextReader::Rect& a, const AccessibilityCaretContextReader::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

} // namespace

Task<std::optional<std::string>> AccessibilityCaretContextReader::caretContext(
    std::optional<std::string> bundleIdentifier, bool readingForbidden,
    std::optional<InsertionStrategy> insertionOverride) {
    // Has to come first: the comparison with the frontmost application below dereferences
    // bundleIdentifier without a check of its own.
    if (!CaretContextPolicy::shouldRead(bundleIdentifier, readingForbidden, insertionOverride)) co_return std::nullopt;
    if (!d_.workspace) co_return std::nullopt;
    const auto frontmost = d_.workspace->frontmostApplication();
    // The user may have switched applications since the caller took its identifier. Without this
    // comparison, text from a different application would be returned as the target's.
    if (!frontmost || !frontmost->applicationIdentifier || *frontmost->applicationIdentifier != *bundleIdentifier)
        co_return std::nullopt;
    if (!frontmost->processIdentifier) co_return std::nullopt;
    const std::int32_t pid = *frontmost->processIdentifier;
    // Blocking calls run on the blocking pool, which has no priority levels
    // to ask for. The copy keeps the dependencies alive for the blocking call
    // whatever happens to this reader meanwhile.
    // (A named lambda: GCC 12 miscompiles a capturing lambda made in the
    // same full-expression as a co_await.)
    auto read = [reader = AccessibilityCaretContextReader(d_), pid](std::stop_token) {
        // The stop token is ignored: a reading that has begun is bounded by its time limit, not by
        // cancellation.
        return reader.readTextBeforeCaret(pid, CaretContextPolicy::readTimeout);
    };
    std::optional<std::string> text = co_await runBlocking(d_.blocking, std::move(read));
    co_return text;
}

std::optional<std::string> AccessibilityCaretContextReader::readTextBeforeCaret(std::int32_t processIdentifier,
                                                                                Duration timeLimit) const {
    // Linux has no system-wide secure input; a password field is refused
    // by its role below.
    if (!d_.keyboard || !d_.keyboard->listenAccess().isGranted()) return std::nullopt;
    if (!d_.accessibility || !d_.accessibility->isProcessTrusted()) return std::nullopt;
    const Instant start = d_.clock.now();
    const Instant deadline = start + timeLimit;
    // The unspent part of the limit, measured afresh at each use and negative once overrun. With a
    // limit of 100 ms and 30 ms used, the next messaging timeout becomes 70 ms.
    auto left = [&] { return deadline - d_.clock.now(); };

    auto application = d_.accessibility->applicationElement(processIdentifier, timeLimit);
    if (!application || left() <= Duration::zero()) return std::nullopt;
    application->setMessagingTimeout(left());
    auto focused = application->focusedElement();
    if (!focused || left() <= Duration::zero()) return std::nullopt;
    focused->setMessagingTimeout(left());
    if (focused->subrole() == platform::secureTextFieldSubrole) return std::nullopt;
    if (left() <= Duration::zero()) return std::nullopt;
    const auto selection = focused->selectedTextRange();
    if (!selection || !isValidRange(*selection)) return std::nullopt;
    // With the caret at 50 the window is 50 and the range read is {0, 50}; with the caret at 1000
    // it is 200 and the range is {800, 200}. The start therefore never falls below 0.
    const std::int64_t window = std::min(selection->location, contextWindow);

    std::optional<std::string> text;
    // An empty string says that nothing stands before the caret; none says that it could not be
    // found out.
    if (selection->location == 0) {
        text = std::string();
    } else {
        if (left() <= Duration::zero()) return std::nullopt;
        focused->setMessagingTimeout(left());
        const auto read = focused->stringForRange({selection->location - window, window});
        if (!read) return std::nullopt;
        text = CaretContextPolicy::clip(*read, window);
        if (!text) return std::nullopt;
    }
    // Measured from the start over all the calls together, so many small delays count as much as
    // one long one. It applies to the empty answer as well.
    if (d_.clock.now() - start > acceptanceLimit) return std::nullopt;
    return text;
}

// Tries twice: first the part of the run that shares a line with its first character, then the
// bounds of the whole run. A failure in the first try falls through to the second as long as time
// remains.
std::optional<AccessibilityCaretContextReader::Rect> AccessibilityCaretContextReader::readContext(
    std::int64_t count, std::int32_t processIdentifier, const std::vector<Rect>& screenFrames,
    double primaryScreenHeight, Duration timeLimit) const {
    if (count <= 0) return std::nullopt;
    if (!d_.keyboard || !d_.keyboard->listenAccess().isGranted()) return std::nullopt;
    if (!d_.accessibility || !d_.accessibility->isProcessTrusted()) return std::nullopt;
    const Instant deadline = d_.clock.now() + timeLimit;
    // A single call may use four fifths of the limit, 80 ms of 100, so one that times out still
    // leaves a little before the deadline. Multiplying before dividing keeps the integer remainder
    // from being lost early.
    const Duration messaging = Duration(timeLimit.count() * 4 / 5);
    auto passed = [&] { return d_.clock.now() >= deadline; };

    auto application = d_.accessibility->applicationElement(processIdentifier, messaging);
    if (!application) return std::nullopt;
    application->setMessagingTimeout(messaging);
    auto focused = application->focusedElement();
    if (!focused || passed()) return std::nullopt;
    focused->setMessagingTimeout(messaging);
    if (focused->subrole() == platform::secureTextFieldSubrole) return std::nullopt;
    if (passed()) return std::nullopt;
    const auto selection = focused->selectedTextRange();
    if (!selection) return std::nullopt;
    if (selection->location <= 0) return std::nullopt;
    // With the caret at 12, a count of 5 gives the run 7 to 12; a count of 20 is cut to the 12
    // characters there are and starts at 0.
    const std::int64_t runLength = std::min(count, selection->location);
    const std::int64_t runStart = selection->location - runLength;
    const std::int64_t runEnd = selection->location;

    // The part of the run on the line of its start. One call gives the
    // line's range: the interface has no line number to ask for it by.
    if (!passed()) {
        if (const auto line = focused->lineRangeForIndex(runStart); line && !passed()) {
            // For a run from 7 to 12 and a line covering 0 to 10, the part measured is 7 to 10,
            // three characters. Bounds spanning a line break would cover both lines.
            const std::int64_t from = std::max(runStart, line->location);
            const std::int64_t to = std::min(runEnd, line->location + line->length);
            if (to > from) {
                if (const auto bounds = focused->boundsForRange({from, to - from})) {
                    const Rect rect = toBottomLeft(*bounds, primaryScreenHeight);
                    if (isPlausibleRect(rect, screenFrames)) return rect;
                }
            }
        }
    }
    // The whole run, when it lies on one line.
    if (passed()) return std::nullopt;
    const auto whole = focused->boundsForRange({runStart, runLength});
    // Bounds taller than this are taken to span several lines and are refused. The limit is
    // stricter than the 200 isPlausibleRect allows, because here nothing has confined the run to
    // one line.
    if (!whole || whole->height > maximumWholeRunHeight) return std::nullopt;
    const Rect rect = toBottomLeft(*whole, primaryScreenHeight);
    if (!isPlausibleRect(rect, screenFrames)) return std::nullopt;
    return rect;
}

// Filters out bounds that cannot be drawn under: values that are not finite, no height, a width
// below 1, or a place off every screen. With an empty list of screens every rectangle is refused.
bool AccessibilityCaretContextReader::isPlausibleRect(const Rect& rect, const std::vector<Rect>& screenFrames) {
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) || !std::isfinite(rect.height))
        return false;
    if (!(rect.height > 0 && rect.height <= 200)) return false;
    if (!(rect.width >= 1 && rect.width < 20000)) return false;
    return std::any_of(screenFrames.begin(), screenFrames.end(), [&](const Rect& s) { return intersects(rect, s); });
}

} // namespace quillotte
