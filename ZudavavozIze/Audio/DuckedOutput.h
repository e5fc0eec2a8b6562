#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quillotte {

// One audio output: a device (by its persistent unique identifier) together
// with the data source it plays through.
struct DuckedOutput {
    std::string uid;
    std::optional<std::uint32_t> dataSource;

    friend bool operator==(const DuckedOutput&, const DuckedOutput&) = default;
    friend bool operator<(const DuckedOutput& a, const DuckedOutput& b) {
        if (a.uid != b.uid) return a.uid < b.uid;
        return a.dataSource < b.dataSource;
    }
};

} // namespace quillotte
