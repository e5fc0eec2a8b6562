#pragma once

#include "DictationCore/Support/Enumeration.h"
#include "DictationUI/Teach/SoundMapWriter.h"

#include <array>

namespace quillotte {

// The sound map's writer when the application has no personalization
// store: every fix fails at once with UnavailableMapWriter::noStore and
// nothing is written.
class UnavailableMapWriter final : public SoundMapWriter {
public:
    enum class Error { noStore };

    [[nodiscard]] Task<tl::expected<void, AnyError>> addWord(std::string word) override;
    [[nodiscard]] Task<tl::expected<void, AnyError>> acceptPair(std::string heard, std::string meant) override;
};

template <>
struct EnumTable<UnavailableMapWriter::Error> {
    static constexpr std::array entries{EnumEntry{UnavailableMapWriter::Error::noStore, "noStore"}};
};
inline std::string_view errorDomain(UnavailableMapWriter::Error) { return "quillotte.UnavailableMapWriter"; }
inline long errorCode(UnavailableMapWriter::Error e) { return static_cast<long>(e); }

} // namespace quillotte
