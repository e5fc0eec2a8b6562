/*
 * Tests three basic helpers: durations finer than a nanosecond, enum tables that give names and
 * raw values, and AnyError, which wraps errors of different types. The sample enums are declared
 * first and their tables are specialised before the tests use them.
 */
#include "DictationCore/Support/AnyError.h"
#include "DictationCore/Support/Duration.h"
#include "DictationCore/Support/Enumeration.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

enum class Fruit { apple, pear, quince };
enum class Level { low, high };

} // namespace

// A specialisation has to be declared in the namespace that encloses its template, so the unnamed
// namespace is closed before these tables and opened again after them.
template <>
struct EnumTable<Fruit> {
    static constexpr std::array entries{EnumEntry{Fruit::apple, "apple"}, EnumEntry{Fruit::pear, "pear"},
                                        EnumEntry{Fruit::quince, "quince"}};
};
template <>
struct RawValueTable<Fruit> : CaseNameRawValues<Fruit> {};

template <>
struct EnumTable<Level> {
    static constexpr std::array entries{EnumEntry{Level::low, "low"}, EnumEntry{Level::high, "high"}};
};
// The raw values are given apart from the names and from the enum's own numbers: low is 0 in the
// enum but has the raw value 10.
template <>
struct RawValueTable<Level> {
    using Raw = int;
    static constexpr std::array entries{RawEntry<Level, int>{Level::low, 10}, RawEntry<Level, int>{Level::high, 20}};
};

namespace {

enum class SampleError { first, second };
std::string_view errorDomain(SampleError) { return "quillotte.SampleError"; }
long errorCode(SampleError e) { return static_cast<long>(e); }

TEST(Duration, KeepsSubNanosecondPartsAndTruncatesTowardZero) {
    const Duration d = milliseconds(280) + attoseconds(5);
    // 280 ms are 280 * 10^15 attoseconds, and the 5 must survive beside them; a double could not
    // hold that sum exactly.
    EXPECT_EQ(components(d), (DurationComponents{0, 280'000'000'000'000'005}));
    EXPECT_EQ(wholeNanoseconds(d), 280'000'000);
    // Both parts carry the sign, so the value is their plain sum.
    EXPECT_EQ(components(-seconds(1) - attoseconds(7)), (DurationComponents{-1, -7}));
    // Just below minus 3 nanoseconds gives -3; rounding down would give -4.
    EXPECT_EQ(wholeNanoseconds(-nanoseconds(3) - attoseconds(1)), -3);
    EXPECT_LT(milliseconds(999), seconds(1));
    // 0.4 has no exact binary form, yet it must come out as exactly 400 ms.
    EXPECT_EQ(secondsDouble(0.4), milliseconds(400));
}

TEST(Enumeration, CasesNamesAndRawValues) {
    EXPECT_EQ(allCases<Fruit>(), (std::array{Fruit::apple, Fruit::pear, Fruit::quince}));
    EXPECT_EQ(caseName(Fruit::pear), "pear");
    EXPECT_EQ(rawValue(Fruit::quince), "quince");
    EXPECT_EQ(fromRawValue<Fruit>("pear"), Fruit::pear);
    EXPECT_EQ(fromRawValue<Fruit>("Pear"), std::nullopt) << "raw values are case-sensitive";
    EXPECT_EQ(rawValue(Level::high), 20);
    EXPECT_EQ(caseName(Level::high), "high");
    EXPECT_EQ(fromRawValue<Level>(10), Level::low);
    // A number between two raw values is not moved to the nearest case.
    EXPECT_EQ(fromRawValue<Level>(11), std::nullopt);
}

TEST(AnyError, KeepsDomainCodeAndValue) {
    const AnyError e = SampleError::second;
    EXPECT_EQ(e.domain(), "quillotte.SampleError");
    EXPECT_EQ(e.code(), 1);
    EXPECT_EQ(e.domainAndCode(), "quillotte.SampleError.1");
    // The wrapped value can be taken out again with its own type, not just as domain and code.
    EXPECT_EQ(e.as<SampleError>(), SampleError::second);
    EXPECT_FALSE(e.isCancellation());
    EXPECT_TRUE(AnyError(Cancelled{}).isCancellation());
    // A foreign error has no enum behind it, so its domain and code are passed in; the message is
    // not part of the joined text.
    EXPECT_EQ(AnyError::foreign("NSPOSIXErrorDomain", 2, "no such file").domainAndCode(), "NSPOSIXErrorDomain.2");
}

} // namespace
} // namespace quillotte
