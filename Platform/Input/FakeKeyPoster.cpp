#include "Platform/Input/FakeKeyPoster.h"

namespace quillotte::platform {

FakeKeyPoster::FakeKeyPoster() {
    const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const unsigned starts[] = {24, 38, 52};
    for (int r = 0; r < 3; ++r)
        for (unsigned i = 0; rows[r][i]; ++i) layout_[std::string(1, rows[r][i])] = starts[r] + i;
}

bool FakeKeyPoster::canPost() {
    std::lock_guard lock(mutex_);
    return canPost_;
}

std::optional<unsigned> FakeKeyPoster::keyCodeForCharacter(std::string_view character) {
    std::lock_guard lock(mutex_);
    const auto found = layout_.find(std::string(character));
    if (found == layout_.end()) return std::nullopt;
    return found->second;
}

std::optional<unsigned> FakeKeyPoster::keyCode(NamedKey key) {
    switch (key) {
    case NamedKey::leftControl: return 37;
    case NamedKey::leftShift: return 50;
    case NamedKey::leftArrow: return 113;
    case NamedKey::rightArrow: return 114;
    case NamedKey::backspace: return 22;
    case NamedKey::insert:
        return 118;
    }
    return std::nullopt;
}

bool FakeKeyPoster::consumeSuccess() {
    if (failIn_ < 0) return true;
    return failIn_-- != 0;
}

HeldModifiers FakeKeyPoster::heldModifiers() {
    std::lock_guard lock(mutex_);
    const HeldModifiers now = held_;
    if (heldReads_ > 0 && --heldReads_ == 0) held_ = {};
    return now;
}

void FakeKeyPoster::holdModifiers(std::uint32_t bits, int reads) {
    std::lock_guard lock(mutex_);
    held_ = {bits};
    heldReads_ = reads;
    if (reads == 0) held_ = {};
}

void FakeKeyPoster::onPost(std::function<void(const Event&)> hook) {
    std::lock_guard lock(mutex_);
    onPost_ = std::move(hook);
}

bool FakeKeyPoster::post(unsigned keyCode, bool down) {
    std::function<void(const Event&)> hook;
    {
        std::lock_guard lock(mutex_);
        if (!consumeSuccess()) return false;
        events_.push_back({keyCode, down});
        hook = onPost_;
    }
    if (hook) hook(Event{keyCode, down});
    return true;
}

bool FakeKeyPoster::typeText(std::string_view text) {
    std::lock_guard lock(mutex_);
    if (!consumeSuccess()) return false;
    chunks_.emplace_back(text);
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) remapped_ = true;
    return true;
}

void FakeKeyPoster::restoreKeymap() {
    std::lock_guard lock(mutex_);
    remapped_ = false;
    ++restores_;
}

bool FakeKeyPoster::keymapNeedsRestore() {
    std::lock_guard lock(mutex_);
    return remapped_;
}

int FakeKeyPoster::restoreCount() const {
    std::lock_guard lock(mutex_);
    return restores_;
}

void FakeKeyPoster::setCanPost(bool can) {
    std::lock_guard lock(mutex_);
    canPost_ = can;
}

void FakeKeyPoster::removeFromLayout(const std::string& character) {
    std::lock_guard lock(mutex_);
    layout_.erase(character);
}

void FakeKeyPoster::failNth(int n) {
    std::lock_guard lock(mutex_);
    failIn_ = n;
}

std::vector<FakeKeyPoster::Event> FakeKeyPoster::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<std::string> FakeKeyPoster::typedChunks() const {
    std::lock_guard lock(mutex_);
    return chunks_;
}

std::string FakeKeyPoster::typedText() const {
    std::lock_guard lock(mutex_);
    std::string all;
    for (const auto& c : chunks_) all += c;
    return all;
}

} // namespace quillotte::platform
