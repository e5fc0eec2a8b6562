#include "Platform/Pasteboard/FakePasteboard.h"

namespace quillotte::platform {

std::int64_t FakePasteboard::changeCount() {
    const std::int64_t count = count_;
    if (hook_) {
        auto hook = hook_;
        hook(*this);
    }
    return count;
}

std::vector<PasteboardItem> FakePasteboard::items() { return items_; }

std::optional<std::string> FakePasteboard::string() {
    if (hiddenLeft_ != 0) {
        if (hiddenLeft_ > 0) --hiddenLeft_;
        return std::nullopt;
    }
    if (items_.empty()) return std::nullopt;
    if (auto text = items_.front().data(plainTextType)) return text;
    return items_.front().data("text/plain");
}

void FakePasteboard::clearContents() {
    items_.clear();
    ++count_;
    fetches_ = 0;
    pastes_ = 0;
    reportActivity();
}

bool FakePasteboard::writeItems(const std::vector<PasteboardItem>& items) {
    if (refuseWrites_) return false;
    items_ = items.empty() ? items : std::vector<PasteboardItem>{items.front()};
    ++count_;
    ++writes_;
    fetches_ = 0;
    pastes_ = 0;
    hiddenLeft_ = hiddenReads_;
    reportActivity();
    return true;
}

void FakePasteboard::showHiddenWrite() {
    hiddenLeft_ = 0;
    reportActivity();
}

void FakePasteboard::copyFromElsewhere(std::vector<PasteboardItem> items) {
    items_ = std::move(items);
    ++count_;
    fetches_ = 0;
    pastes_ = 0;
    reportActivity();
}

void FakePasteboard::fetchFromElsewhere() {
    ++fetches_;
    ++pastes_;
    reportActivity();
}

void FakePasteboard::readInTheBackground() {
    ++fetches_;
    reportActivity();
}

void FakePasteboard::setPrimarySelection(std::optional<std::string> text) {
    primary_ = std::move(text);
    primaryOwned_ = false;
    reportActivity();
}

void FakePasteboard::fetchPrimaryFromElsewhere() {
    ++primaryFetches_;
    reportActivity();
}

bool FakePasteboard::writePrimarySelection(const std::string& text) {
    if (refuseWrites_) return false;
    primary_ = text;
    primaryOwned_ = true;
    primaryFetches_ = 0;
    reportActivity();
    return true;
}

void FakePasteboard::replaceOwnPrimarySelection(const std::optional<std::string>& text) {
    if (!primaryOwned_) return;
    primary_ = text;
    primaryFetches_ = 0;
    primaryOwned_ = text.has_value();
    reportActivity();
}

} // namespace quillotte::platform
