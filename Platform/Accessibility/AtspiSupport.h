#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

typedef struct _GError GError;
typedef struct _AtspiAccessible AtspiAccessible;

namespace quillotte::platform {

// What the two AT-SPI backends (AtspiAccessibility, AtspiTextFieldAccess)
// share: libatspi's references and errors, the accessibility bus's switch,
// the units an application counts text offsets in, and the conversion of
// such offsets to the UTF-16 units our interfaces speak. Everything here
// runs on the accessibility thread (AtspiThread.h) unless it says otherwise.

// Any thread: lets go of a libatspi object on the accessibility thread.
void unrefOnAtspiThread(void* object);
// A new reference to an object (GObject).
void* atspiRetain(void* object);

struct AtspiUnref {
    void operator()(void* object) const {
        if (object) unrefOnAtspiThread(object);
    }
};
// Owns one reference to a libatspi object; may be dropped on any thread.
template <class T>
using AtspiRef = std::unique_ptr<T, AtspiUnref>;

template <class T>
AtspiRef<T> atspiRetained(T* object) {
    return AtspiRef<T>(object ? static_cast<T*>(atspiRetain(object)) : nullptr);
}

// The error out-parameter of a libatspi call: pass out(), then test it.
// The error is freed with the holder or at the next out().
class AtspiError {
public:
    AtspiError() = default;
    ~AtspiError();
    AtspiError(const AtspiError&) = delete;
    AtspiError& operator=(const AtspiError&) = delete;

    GError** out();
    explicit operator bool() const { return error_ != nullptr; }
    // The error's code; 0 without an error.
    int code() const;

private:
    GError* error_ = nullptr;
};

// A string libatspi handed over, which is freed here; none for null.
std::optional<std::string> takeAtspiString(char* text);

// Any thread, blocks up to a second: the accessibility bus runs and its
// IsEnabled property is true. Never starts the bus, so the check itself
// turns nothing on.
bool accessibilityBusIsEnabled();

// What an application's text offsets count. Qt counts UTF-16 units; GTK and
// the others code points, as the AT-SPI interface says.
enum class AtspiTextUnits { utf16, codePoints };
// Of the application element: asked of a field itself, Qt and GTK name no
// toolkit.
AtspiTextUnits textUnitsOfApplication(AtspiAccessible* application);

// Where a UTF-16 offset of the text falls among its code points: the index
// of the code point that starts there, or of the one whose surrogate pair
// it cuts in two (splitsPair). None past the end.
struct CodePointPosition {
    std::size_t index = 0;
    bool splitsPair = false;
};
std::optional<CodePointPosition> codePointPositionOfUtf16Offset(std::string_view text, std::size_t utf16Offset);

} // namespace quillotte::platform
