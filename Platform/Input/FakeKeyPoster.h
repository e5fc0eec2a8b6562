#pragma once

#include "Platform/Input/KeyPoster.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace quillotte::platform {

// Records what would have been posted. The layout is a small US-like table
// ("a".."z" on X key codes of a US keyboard); knobs take post access away,
// remove keys from the layout and make posting fail after n events.
class FakeKeyPoster final : public KeyPoster {
public:
    struct Event {
        unsigned keyCode = 0;
        bool down = false;
        friend bool operator==(const Event&, const Event&) = default;
    };

    FakeKeyPoster();

    bool canPost() override;
    std::optional<unsigned> keyCodeForCharacter(std::string_view character) override;
    std::optional<unsigned> keyCode(NamedKey key) override;
    HeldModifiers heldModifiers() override;
    [[nodiscard]] bool post(unsigned keyCode, bool down) override;
    [[nodiscard]] bool typeText(std::string_view text) override;
    // Non-ASCII text "remaps" keys until restoreKeymap.
    void restoreKeymap() override;
    bool keymapNeedsRestore() override;
    int restoreCount() const;

    void setCanPost(bool can);
    void removeFromLayout(const std::string& character);
    // The n-th post or typed chunk from now (0: the next) fails, once.
    void failNth(int n);
    // The user holds these modifiers; they come up after `reads` more
    // heldModifiers() calls (-1: never).
    void holdModifiers(std::uint32_t bits, int reads = -1);
    // Called after every posted key event, outside the poster's lock (the
    // target reacting to it).
    void onPost(std::function<void(const Event&)> hook);

    std::vector<Event> events() const;
    // Every typeText call's text, in order.
    std::vector<std::string> typedChunks() const;
    // Everything typed, joined.
    std::string typedText() const;

private:
    bool consumeSuccess();

    mutable std::mutex mutex_;
    bool canPost_ = true;
    std::map<std::string, unsigned> layout_;
    int failIn_ = -1;
    HeldModifiers held_;
    int heldReads_ = -1;
    std::function<void(const Event&)> onPost_;
    std::vector<Event> events_;
    std::vector<std::string> chunks_;
    bool remapped_ = false;
    int restores_ = 0;
};

} // namespace quillotte::platform
