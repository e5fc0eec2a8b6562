/*
 * Supports the AT-SPI classes with reference and error handling, the check that accessibility is
 * enabled, and the choice and conversion of text units. The bus check uses GDBus directly and so
 * needs no accessibility thread, whereas textUnitsOfApplication calls libatspi and must run on it.
 */
#include "Platform/Accessibility/AtspiSupport.h"

#include "Platform/Accessibility/AtspiThread.h"

#include "DictationCore/Text/Utf16.h"

#include <atspi/atspi.h>
#include <gio/gio.h>

namespace quillotte::platform {

// May be called from any thread: the release itself is passed to the accessibility thread unless
// already there.
void unrefOnAtspiThread(void* object) {
    AtspiThread& thread = AtspiThread::shared();
    if (thread.isCurrent()) g_object_unref(object);
    else thread.post([object] { g_object_unref(object); });
}

void* atspiRetain(void* object) { return g_object_ref(object); }

AtspiError::~AtspiError() {
    if (error_) g_error_free(error_);
}

// Clears the previous error first, so one AtspiError can serve several calls in turn and reports
// only the latest.
GError** AtspiError::out() {
    if (error_) g_error_free(error_);
    error_ = nullptr;
    return &error_;
}

int AtspiError::code() const { return error_ ? error_->code : 0; }

// Takes ownership of the string and frees it after copying.
std::optional<std::string> takeAtspiString(char* text) {
    if (!text) return std::nullopt;
    std::string s(text);
    g_free(text);
    return s;
}

bool accessibilityBusIsEnabled() {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        if (error) g_error_free(error);
        return false;
    }
    // With auto-start off, a missing service counts as disabled instead of being launched. The
    // call waits at most 1000 ms.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", "org.a11y.Status", "IsEnabled"), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START,
        1000, nullptr, &error);
    g_object_unref(bus);
    if (!reply) {
        if (error) g_error_free(error);
        return false;
    }
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    const bool enabled = value && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
    if (value) g_variant_unref(value);
    g_variant_unref(reply);
    return enabled;
}

AtspiTextUnits textUnitsOfApplication(AtspiAccessible* application) {
    if (!application) return AtspiTextUnits::codePoints;
    AtspiError error;
    const auto toolkit = takeAtspiString(atspi_accessible_get_toolkit_name(application, error.out()));
    // A toolkit that gives no name is taken to count code points.
    if (error || !toolkit) return AtspiTextUnits::codePoints;
    const bool qt = toolkit->find("Qt") != std::string::npos || toolkit->find("qt") != std::string::npos;
    return qt ? AtspiTextUnits::utf16 : AtspiTextUnits::codePoints;
}

std::optional<CodePointPosition> codePointPositionOfUtf16Offset(std::string_view text, std::size_t utf16Offset) {
    if (const auto index = scalarOffsetFromUtf16Offset(text, utf16Offset)) return CodePointPosition{*index, false};
    // Either past the end or one unit into a surrogate pair.
    if (utf16Offset == 0) return std::nullopt;
    // Inside a pair, both neighbouring offsets convert; past the end, the next one does not. For a
    // and an emoji (3 units), offset 2 gives index 1 with splitsPair true, and offset 4 gives
    // nullopt.
    const auto pairStart = scalarOffsetFromUtf16Offset(text, utf16Offset - 1);
    if (!pairStart || !scalarOffsetFromUtf16Offset(text, utf16Offset + 1)) return std::nullopt;
    return CodePointPosition{*pairStart, true};
}

} // namespace quillotte::platform
