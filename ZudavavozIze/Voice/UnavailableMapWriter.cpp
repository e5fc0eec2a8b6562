/*
 * Answers both kinds of sound-map fix with the same error value, so callers get a failed result to
 * show.
 */
#include "ZudavavozIze/Voice/UnavailableMapWriter.h"

namespace quillotte {

Task<tl::expected<void, AnyError>> UnavailableMapWriter::addWord(std::string) {
    co_return tl::unexpected(AnyError(Error::noStore));
}

Task<tl::expected<void, AnyError>> UnavailableMapWriter::acceptPair(std::string, std::string) {
    co_return tl::unexpected(AnyError(Error::noStore));
}

} // namespace quillotte
