/*
 * Converts the staging receipt to and from JSON text, with both directions using the same five
 * keys. Problems come back as values: decode returns a DecodingError and encode returns none.
 */
#include "DictationSpeech/CoreAI/CoreAIStagingReceipt.h"

#include "DictationCore/Personalization/JsonFields.h"

#include <nlohmann/json.hpp>

namespace quillotte {

tl::expected<CoreAIStagingReceipt, DecodingError> CoreAIStagingReceipt::decode(std::string_view text) {
    // With exceptions turned off, malformed text yields a discarded value, which is tested next.
    const auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded())
        return tl::unexpected(DecodingError{DecodingError::Kind::dataCorrupted, {}, "The given data was not valid JSON."});
    if (auto isObject = JsonFields::requireObject(json, {}); !isObject) return tl::unexpected(isObject.error());
    CoreAIStagingReceipt receipt;
    auto schema = JsonFields::integer(json, "schema", {});
    if (!schema) return tl::unexpected(schema.error());
    // The number is only carried over; isStagingCurrent decides which schema it accepts.
    receipt.schema = *schema;
    // Pairs each key with the member it fills; the first field that fails ends the decoding, so no
    // half-filled receipt is returned.
    for (auto [key, field] : {std::pair{"variant", &receipt.variant}, std::pair{"source", &receipt.source},
                              std::pair{"encoderSHA256", &receipt.encoderSHA256},
                              std::pair{"decoderSHA256", &receipt.decoderSHA256}}) {
        auto value = JsonFields::string(json, key, {});
        if (!value) return tl::unexpected(value.error());
        *field = *value;
    }
    return receipt;
}

std::optional<std::string> CoreAIStagingReceipt::encode() const {
    // The ordered type writes the keys in the order they are assigned.
    nlohmann::ordered_json json;
    json["schema"] = schema;
    json["variant"] = variant;
    json["source"] = source;
    json["encoderSHA256"] = encoderSHA256;
    json["decoderSHA256"] = decoderSHA256;
    try {
        // dump throws on invalid UTF-8 by default, and the catch turns that into an empty result.
        return json.dump();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

} // namespace quillotte
