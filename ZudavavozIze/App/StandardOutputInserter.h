#pragma once

#include "DictationCore/Insertion/TextInserter.h"

#include <cstdio>

namespace quillotte {

// Puts the text on standard output, one dictation a line, for the
// --dictate-file --print road. Always available; registered under every
// strategy, so whichever the insertion chain tries first prints.
class StandardOutputInserter final : public TextInserter {
public:
    explicit StandardOutputInserter(InsertionStrategy strategy, std::FILE* out = stdout)
        : strategy_(strategy), out_(out) {}

    InsertionStrategy strategy() const override { return strategy_; }
    Task<InsertionAvailability> availability() override { co_return InsertionAvailability::available(); }
    Task<tl::expected<void, InsertionError>> insert(std::string text) override {
        std::fwrite(text.data(), 1, text.size(), out_);
        std::fputc('\n', out_);
        std::fflush(out_);
        co_return tl::expected<void, InsertionError>();
    }

private:
    InsertionStrategy strategy_;
    std::FILE* out_;
};

} // namespace quillotte
