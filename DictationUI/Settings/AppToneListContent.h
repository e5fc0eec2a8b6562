#pragma once

#include <string>
#include <vector>

namespace quillotte {

// What the Clean-up pane's per-app list shows, in words: the applications
// with a tone of their own, the tones a row can change to, and the
// applications that can be added. Plain data; any thread.
struct AppToneListContent {
    struct Row {
        std::string bundleIdentifier;
        std::string name;
        std::string toneName;
        // Position of the row's tone in `toneNames`.
        std::size_t toneIndex = 0;
        friend bool operator==(const Row&, const Row&) = default;
    };
    struct Addable {
        std::string bundleIdentifier;
        std::string name;
        friend bool operator==(const Addable&, const Addable&) = default;
    };
    std::vector<Row> rows;
    // Every tone, in the order lists of kinds show them.
    std::vector<std::string> toneNames;
    std::vector<Addable> addable;
    friend bool operator==(const AppToneListContent&, const AppToneListContent&) = default;
};

} // namespace quillotte
