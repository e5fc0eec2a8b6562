/*
 * Checks the value types that report hotkey monitor trouble and availability: equality takes in
 * the case and its text, and the case names and error codes are held to fixed values.
 */
#include "DictationCore/Hotkey/HotkeyMonitorAvailability.h"
#include "DictationCore/Hotkey/HotkeyMonitorError.h"
#include "DictationCore/Support/AnyError.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

TEST(HotkeyMonitorError, DomainCodeAndPayloadEquality) {
    EXPECT_EQ(AnyError(HotkeyMonitorError::permissionDenied()).domainAndCode(), "quillotte.HotkeyMonitorError.0");
    // The code follows the case and not its text, so "x" does not show up here. Reordering the
    // cases would change these numbers.
    EXPECT_EQ(AnyError(HotkeyMonitorError::failed("x")).domainAndCode(), "quillotte.HotkeyMonitorError.4");
    EXPECT_EQ(HotkeyMonitorError::failed("a"), HotkeyMonitorError::failed("a"));
    EXPECT_NE(HotkeyMonitorError::failed("a"), HotkeyMonitorError::failed("b"));
    EXPECT_NE(HotkeyMonitorError::tapDisabledByTimeout(), HotkeyMonitorError::tapDisabledByUserInput());
    EXPECT_EQ(caseName(HotkeyMonitorError::tapCreationFailed()), "tapCreationFailed");
}

TEST(HotkeyMonitorAvailability, EqualityByCaseAndReason) {
    using A = HotkeyMonitorAvailability;
    EXPECT_EQ(A::unavailable("no display"), A::unavailable("no display"));
    EXPECT_NE(A::unavailable("no display"), A::unavailable("no keyboard"));
    EXPECT_NE(A::available(), A::needsRestartToTypeIntoOtherApps());
    // The comparison covers order as well as spelling, so adding, renaming or moving a case fails
    // here.
    EXPECT_EQ(allCaseNames<A>(), (std::array<std::string_view, 5>{"available", "unavailable",
                                                                   "missingInputMonitoringPermission",
                                                                   "missingAccessibilityPermission",
                                                                   "needsRestartToTypeIntoOtherApps"}));
}

} // namespace
} // namespace quillotte
