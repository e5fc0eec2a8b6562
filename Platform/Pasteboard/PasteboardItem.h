#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillotte::platform {

// One item on the clipboard: the formats (MIME types) it is offered in, each
// with its bytes, in the order the owner offered them.
struct PasteboardItem {
    std::vector<std::pair<std::string, std::string>> formats;

    std::optional<std::string> data(std::string_view type) const {
        for (const auto& [t, d] : formats)
            if (t == type) return d;
        return std::nullopt;
    }
    // Replaces the data of a format already present, keeping its place.
    void set(std::string type, std::string data) {
        for (auto& [t, d] : formats)
            if (t == type) {
                d = std::move(data);
                return;
            }
        formats.emplace_back(std::move(type), std::move(data));
    }

    friend bool operator==(const PasteboardItem&, const PasteboardItem&) = default;
};

} // namespace quillotte::platform
