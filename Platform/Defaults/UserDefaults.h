#pragma once

#include "DictationCore/Support/Enumeration.h"
#include "Platform/Defaults/DefaultsValue.h"

#include <tl/expected.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte::platform {

enum class DefaultsError {
    readFailed,  // the stored file exists but cannot be read; nothing is written over it
    writeFailed, // the change could not be saved; the stored values are as before
    invalidText, // a key or string value is not valid UTF-8
};

inline std::string_view errorDomain(DefaultsError) { return "quillotte.DefaultsError"; }
inline long errorCode(DefaultsError e) { return static_cast<long>(e); }

// The user's key-value defaults: typed values under plain string keys.
// Implementations are safe to use from any thread; every operation stands on
// its own (another writer may change a value between two reads).
class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    // None when the key holds nothing, or holds a value of a kind this
    // version does not know.
    virtual std::optional<DefaultsValue> value(std::string_view key) const = 0;

    // Stores the value under the key, replacing what was there. Errors:
    // `invalidText`, `readFailed`, `writeFailed`; on any error nothing changed.
    [[nodiscard]] virtual tl::expected<void, DefaultsError> setValue(std::string_view key, DefaultsValue value) = 0;

    // Removes the key; removing an absent key succeeds. Errors as setValue.
    [[nodiscard]] virtual tl::expected<void, DefaultsError> removeValue(std::string_view key) = 0;

    // Every key that holds a value, in ascending byte order.
    virtual std::vector<std::string> allKeys() const = 0;
};

} // namespace quillotte::platform

template <>
struct quillotte::EnumTable<quillotte::platform::DefaultsError> {
    using E = quillotte::platform::DefaultsError;
    static constexpr std::array entries{EnumEntry{E::readFailed, "readFailed"}, EnumEntry{E::writeFailed, "writeFailed"},
                                        EnumEntry{E::invalidText, "invalidText"}};
};
