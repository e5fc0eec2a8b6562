/*
 * Turns text and key codes into virtual keyboard requests, with one of two keymaps in force: the
 * US one, or one built for the text at hand. Posting and typing with US keys go through
 * restoreLocked first; other text goes through sendTextKeymap, which records its keys in
 * textKeys_. state_ mirrors the modifiers pressed here and is what sendModifiers sends, so a
 * modifier key has to be entered there first. mutex_ guards this state and the order of the
 * requests, and the private sending methods expect it to be held.
 */
#include "Platform/Input/VirtualKeyboardKeyPoster.h"

#include "Platform/Wayland/WaylandConnection.h"
#include "virtual-keyboard-unstable-v1-client.h"

#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <map>
#include <vector>

namespace quillotte::platform {

namespace {

// X key codes of a text keymap: 9 (evdev 1) onwards, below 256 for clients
// that hold key codes in a byte, past the named keys' codes.
constexpr unsigned firstTextKey = 9;
// Codes 9 to 255 are 247; less the six named keys' codes, 241 remain, so 240 text keys fit and the
// last of them gets code 254.
constexpr std::size_t keysPerKeymap = 240;

// The named keys' US codes and, for the modifiers, their modifier. Every
// text keymap keeps them: GTK looks a queued key's bindings up again in the
// keymap in force when it handles the key, so a Shift+Left still queued when
// a text keymap comes would otherwise select nothing.
constexpr struct {
    NamedKey key;
    unsigned code;
    const char* modifier;
} namedKeys[] = {{NamedKey::leftControl, 37, "Control"}, {NamedKey::leftShift, 50, "Shift"},
                 {NamedKey::leftArrow, 113, nullptr},    {NamedKey::rightArrow, 114, nullptr},
                 {NamedKey::backspace, 22, nullptr},     {NamedKey::insert, 118, nullptr}};

constexpr unsigned shiftKeyCode = 50;

bool isNamedKeyCode(unsigned code) {
    return std::any_of(std::begin(namedKeys), std::end(namedKeys),
                       [&](const auto& named) { return named.code == code; });
}

std::uint32_t milliseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::uint32_t(std::uint64_t(ts.tv_sec) * 1000 + std::uint64_t(ts.tv_nsec) / 1'000'000);
}

// The Unicode scalars of UTF-8 text; none when it is not valid UTF-8.
std::optional<std::vector<char32_t>> scalars(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A continuation
        // byte in this place gives 0, and the whole text is refused, as it is for a sequence cut
        // off at the end.
        const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + std::size_t(length) > text.size()) return std::nullopt;
        // Drops the length bits; each further byte then adds six bits. For C3 A9 in hex, C3 & 1F
        // is 3, and (3 << 6) | 29 is E9, which is é.
        char32_t value = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + std::size_t(k)]);
            if ((next >> 6) != 2) return std::nullopt;
            value = (value << 6) | (next & 0x3F);
        }
        out.push_back(value);
        i += std::size_t(length);
    }
    return out;
}

xkb_keysym_t keysymOf(char32_t scalar) {
    if (scalar == U'\n' || scalar == U'\r') return XKB_KEY_Return;
    if (scalar == U'\t') return XKB_KEY_Tab;
    return xkb_utf32_to_keysym(scalar);
}

} // namespace

std::shared_ptr<VirtualKeyboardKeyPoster> VirtualKeyboardKeyPoster::create(
    std::shared_ptr<WaylandConnection> connection) {
    if (!connection || !connection->virtualKeyboardManager() || !connection->seat()) return nullptr;
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context) return nullptr;
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) {
        xkb_context_unref(context);
        return nullptr;
    }
    zwp_virtual_keyboard_v1* keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(
        connection->virtualKeyboardManager(), connection->seat());
    // From here the poster owns the keyboard, context and keymap, so the returns below leave their
    // release to its destructor.
    std::shared_ptr<VirtualKeyboardKeyPoster> poster(
        new VirtualKeyboardKeyPoster(std::move(connection), keyboard, context, keymap));
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (!text) return nullptr;
    poster->keymapText_ = text;
    std::free(text);
    std::lock_guard lock(poster->mutex_);
    // The protocol refuses a key sent before the first keymap, so no poster is handed out without
    // one.
    if (!poster->sendKeymap(poster->keymapText_)) return nullptr;
    return poster;
}

VirtualKeyboardKeyPoster::VirtualKeyboardKeyPoster(std::shared_ptr<WaylandConnection> connection,
                                                   zwp_virtual_keyboard_v1* keyboard, xkb_context* context,
                                                   xkb_keymap* keymap)
    : connection_(std::move(connection)), keyboard_(keyboard), context_(context), keymap_(keymap),
      state_(xkb_state_new(keymap)) {
    // The keysym each key gives alone, and then with Shift (the lowest key
    // wins), as the compositor and the client will read them.
    xkb_state* shifted = xkb_state_new(keymap);
    xkb_state_update_key(shifted, shiftKeyCode, XKB_KEY_DOWN);
    // X clients take key codes below 256 only.
    const xkb_keycode_t last = std::min<xkb_keycode_t>(xkb_keymap_max_keycode(keymap), 255);
    // The plain pass comes first, so Shift is used just where it is needed: the digit 1 is stored
    // as code 10 alone, and ! in the second pass as code 10 with Shift.
    for (const bool shift : {false, true}) {
        for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap); code <= last; ++code) {
            if (isNamedKeyCode(code)) continue;
            const xkb_keysym_t sym = xkb_state_key_get_one_sym(shift ? shifted : state_, code);
            if (sym != XKB_KEY_NoSymbol && !usKeys_.contains(sym)) usKeys_.emplace(sym, UsKey{unsigned(code), shift});
        }
    }
    xkb_state_unref(shifted);
}

VirtualKeyboardKeyPoster::~VirtualKeyboardKeyPoster() {
    // Flushed, since the shared connection may have nothing else to send for a while and the
    // keyboard would stay until then.
    zwp_virtual_keyboard_v1_destroy(keyboard_);
    connection_->flush();
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

// Passes the keymap as a memory file. textKeys_ and textKeymapSent_ are left alone; the caller
// sets them to match.
bool VirtualKeyboardKeyPoster::sendKeymap(const std::string& text) {
    const int fd = memfd_create("quillotte-keymap", MFD_CLOEXEC);
    if (fd < 0) return false;
    // The size counts the terminating zero.
    const std::size_t size = text.size() + 1;
    bool written = true;
    for (std::size_t done = 0; done < size && written;) {
        const ssize_t n = ::write(fd, text.c_str() + done, size - done);
        written = n > 0;
        if (written) done += std::size_t(n);
    }
    if (written) zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, std::uint32_t(size));
    // The request holds a duplicate of the descriptor.
    ::close(fd);
    return written && connection_->flush();
}

// Takes evdev codes, so callers subtract 8 from the X code: the letter a is 38 there and 30 here.
// state_ is not updated.
bool VirtualKeyboardKeyPoster::sendKey(unsigned evdevCode, bool down) {
    zwp_virtual_keyboard_v1_key(keyboard_, milliseconds(), evdevCode,
                                down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    return connection_->flush();
}

// Sends what state_ holds, without a flush. The protocol carries modifiers in a request of their
// own, apart from the keys.
void VirtualKeyboardKeyPoster::sendModifiers() {
    zwp_virtual_keyboard_v1_modifiers(keyboard_, xkb_state_serialize_mods(state_, XKB_STATE_MODS_DEPRESSED),
                                      xkb_state_serialize_mods(state_, XKB_STATE_MODS_LATCHED),
                                      xkb_state_serialize_mods(state_, XKB_STATE_MODS_LOCKED),
                                      xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_EFFECTIVE));
}

bool VirtualKeyboardKeyPoster::canPost() { return !connection_->isLost(); }

std::optional<unsigned> VirtualKeyboardKeyPoster::keyCodeForCharacter(std::string_view character) {
    std::lock_guard lock(mutex_);
    const xkb_keycode_t last = xkb_keymap_max_keycode(keymap_);
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap_); code <= last; ++code) {
        const xkb_keysym_t* syms = nullptr;
        // Layout 0, level 0 is the symbol the key gives without Shift, so "a" finds code 38 and
        // "A" finds nothing.
        if (xkb_keymap_key_get_syms_by_level(keymap_, code, 0, 0, &syms) < 1) continue;
        char buffer[16] = {};
        const int n = xkb_keysym_to_utf8(syms[0], buffer, sizeof buffer);
        // n counts the terminating zero: for "a" it is 2, and one byte is compared.
        if (n > 1 && std::string_view(buffer, std::size_t(n - 1)) == character) return unsigned(code);
    }
    return std::nullopt;
}

std::optional<unsigned> VirtualKeyboardKeyPoster::keyCode(NamedKey key) {
    // The US keymap's codes (evdev + 8).
    for (const auto& named : namedKeys)
        if (named.key == key) return named.code;
    return std::nullopt;
}

HeldModifiers VirtualKeyboardKeyPoster::heldModifiers() {
    std::lock_guard lock(mutex_);
    HeldModifiers held;
    const struct {
        const char* name;
        std::uint32_t bit;
    } mods[] = {{XKB_MOD_NAME_SHIFT, HeldModifiers::shift},
                {XKB_MOD_NAME_CTRL, HeldModifiers::control},
                {XKB_MOD_NAME_ALT, HeldModifiers::alt},
                {XKB_MOD_NAME_LOGO, HeldModifiers::super},
                {"Mod5", HeldModifiers::altGraph}};
    // The answer is negative when the keymap has no modifier of that name, hence the comparison
    // with 0.
    for (const auto& mod : mods)
        if (xkb_state_mod_name_is_active(state_, mod.name, XKB_STATE_MODS_DEPRESSED) > 0) held.bits |= mod.bit;
    return held;
}

// Sends one press or one release. The caller pairs them: a modifier left down stays in state_ and
// goes out with later sendModifiers calls.
bool VirtualKeyboardKeyPoster::post(unsigned keyCode, bool down) {
    std::lock_guard lock(mutex_);
    // Below 8, the subtraction that gives the evdev code would wrap round to a huge number.
    if (keyCode < 8 || connection_->isLost()) return false;
    // Key codes are the US keymap's.
    if (!restoreLocked()) return false;
    xkb_state_update_key(state_, keyCode, down ? XKB_KEY_DOWN : XKB_KEY_UP);
    if (!sendKey(keyCode - 8, down)) return false;
    sendModifiers();
    return connection_->flush();
}

// Writes a keymap source, has xkbcommon compile and expand it, and sends the result. Syms past
// keysPerKeymap are dropped, so typeText splits its list and prepareTyping declines a longer one.
bool VirtualKeyboardKeyPoster::sendTextKeymap(const std::vector<std::uint32_t>& syms) {
    std::map<std::uint32_t, unsigned> keys;
    unsigned nextCode = firstTextKey;
    for (const std::uint32_t sym : syms) {
        if (keys.contains(sym) || keys.size() == keysPerKeymap) continue;
        while (isNamedKeyCode(nextCode)) ++nextCode;
        // Codes follow the order of first use and step over the named keys: the first 13 syms get
        // 9 to 21, and the 14th gets 23, as 22 is backspace.
        keys.emplace(sym, nextCode++);
    }
    std::string symbols, keycodes;
    // One level per key, so a key gives the same symbol whatever modifiers are on. The sym a on
    // code 9 becomes key K9 with the single symbol a.
    const auto addKey = [&](unsigned code, xkb_keysym_t sym) {
        char name[64] = {};
        xkb_keysym_get_name(sym, name, sizeof name);
        keycodes += "<K" + std::to_string(code) + "> = " + std::to_string(code) + ";\n";
        symbols += "key <K" + std::to_string(code) + "> { type = \"ONE_LEVEL\", [ " + name + " ] };\n";
    };
    for (const auto& [sym, code] : keys) addKey(code, sym);
    // Each named key takes its plain US symbol. The modifier_map line is what makes Shift and
    // Control act as modifiers rather than as keys that merely have a symbol.
    for (const auto& named : namedKeys) {
        const xkb_keysym_t* us = nullptr;
        if (xkb_keymap_key_get_syms_by_level(keymap_, named.code, 0, 0, &us) < 1) continue;
        addKey(named.code, us[0]);
        if (named.modifier)
            symbols += std::string("modifier_map ") + named.modifier + " { <K" + std::to_string(named.code) + "> };\n";
    }
    // The complete types and compatibility, so that the named modifiers act
    // as they do in the US keymap.
    const std::string source = "xkb_keymap {\nxkb_keycodes \"text\" { minimum = 8; maximum = 255;\n" + keycodes +
                               "};\nxkb_types \"text\" { include \"complete\" };\n"
                               "xkb_compatibility \"text\" { include \"complete\" };\n"
                               "xkb_symbols \"text\" {\n" +
                               symbols + "};\n};\n";
    // Compiled here, so the compositor and the clients get it whole.
    xkb_keymap* compiled =
        xkb_keymap_new_from_string(context_, source.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!compiled) return false;
    char* whole = xkb_keymap_get_as_string(compiled, XKB_KEYMAP_FORMAT_TEXT_V1);
    xkb_keymap_unref(compiled);
    if (!whole) return false;
    const std::string textKeymap = whole;
    std::free(whole);
    if (!sendKeymap(textKeymap)) return false;
    // No modifier of ours changes what the text keys type.
    zwp_virtual_keyboard_v1_modifiers(keyboard_, 0, 0, 0, 0);
    // Recorded after the send, so typeText looks up codes of the keymap the compositor was given.
    textKeys_ = std::move(keys);
    textKeymapSent_ = true;
    return true;
}

// Puts the US keymap back if a text keymap is in force, and sends nothing otherwise. The caller
// holds mutex_ and flushes afterwards.
bool VirtualKeyboardKeyPoster::restoreLocked() {
    if (!textKeymapSent_) return true;
    textKeymapSent_ = false;
    textKeys_.clear();
    if (!sendKeymap(keymapText_)) return false;
    // sendTextKeymap set the modifiers to none; one still held through post is in state_ and is
    // announced again here.
    sendModifiers();
    return true;
}

// A hint for typeText, so every way out is silent: typeText checks the text again and makes a
// keymap itself if it has to.
void VirtualKeyboardKeyPoster::prepareTyping(std::string_view text) {
    const auto all = scalars(text);
    if (!all) return;
    std::vector<std::uint32_t> syms;
    for (const char32_t c : *all) {
        const xkb_keysym_t sym = keysymOf(c);
        if (sym == XKB_KEY_NoSymbol) return;
        if (std::find(syms.begin(), syms.end(), sym) == syms.end()) syms.push_back(sym);
    }
    std::lock_guard lock(mutex_);
    if (connection_->isLost() || syms.empty() || syms.size() > keysPerKeymap) return;
    if (typesWithUsKeys(syms)) return;
    const bool mapped = textKeymapSent_ && std::all_of(syms.begin(), syms.end(),
                                                       [&](std::uint32_t sym) { return textKeys_.contains(sym); });
    if (!mapped && sendTextKeymap(syms)) connection_->flush();
}

// The whole text is converted before the first key, so a character without a keysym means that
// nothing is typed. A false after that point can mean that a part was typed.
bool VirtualKeyboardKeyPoster::typeText(std::string_view text) {
    const auto all = scalars(text);
    if (!all) return false;
    std::vector<std::uint32_t> syms;
    for (const char32_t c : *all) {
        const xkb_keysym_t sym = keysymOf(c);
        if (sym == XKB_KEY_NoSymbol) return false;
        syms.push_back(sym);
    }
    std::lock_guard lock(mutex_);
    if (connection_->isLost()) return false;
    // A text keymap that covers the piece is kept even where US keys would do: after preparing
    // "né", the piece "n" goes out on the text keymap, which saves a switch to the US one and
    // back.
    const bool inTextKeymap = textKeymapSent_ && std::all_of(syms.begin(), syms.end(), [&](std::uint32_t sym) {
                                  return textKeys_.contains(sym);
                              });
    if (!inTextKeymap && typesWithUsKeys(syms)) return typeWithUsKeysLocked(syms);
    // Each round types as far as the keymap in force reaches. With 300 distinct symbols and no
    // fitting keymap yet, the first one holds 240, the 241st symbol ends the inner loop, and a
    // second keymap holds the other 60.
    for (std::size_t start = 0; start < syms.size();) {
        if (!textKeymapSent_ || !textKeys_.contains(syms[start])) {
            // A keymap for as much of the rest as one holds.
            std::vector<std::uint32_t> next;
            for (std::size_t i = start; i < syms.size(); ++i) {
                if (std::find(next.begin(), next.end(), syms[i]) != next.end()) continue;
                if (next.size() == keysPerKeymap) break;
                next.push_back(syms[i]);
            }
            // syms[start] is the first entry of next, so the new keymap holds it and the round
            // gets at least one character further.
            if (!sendTextKeymap(next)) return false;
        }
        for (; start < syms.size(); ++start) {
            const auto key = textKeys_.find(syms[start]);
            if (key == textKeys_.end()) break;
            if (!sendKey(key->second - 8, true) || !sendKey(key->second - 8, false)) return false;
        }
    }
    return connection_->flush();
}

bool VirtualKeyboardKeyPoster::typesWithUsKeys(const std::vector<std::uint32_t>& syms) const {
    return std::all_of(syms.begin(), syms.end(), [&](std::uint32_t sym) { return usKeys_.contains(sym); });
}

// Needs typesWithUsKeys to have been true for syms, since at() throws for a sym without a key. For
// "A" it sends Shift down, code 38 down and up, then Shift up.
bool VirtualKeyboardKeyPoster::typeWithUsKeysLocked(const std::vector<std::uint32_t>& syms) {
    if (!restoreLocked()) return false;
    auto shift = [&](bool down) {
        xkb_state_update_key(state_, shiftKeyCode, down ? XKB_KEY_DOWN : XKB_KEY_UP);
        const bool sent = sendKey(shiftKeyCode - 8, down);
        sendModifiers();
        return sent;
    };
    for (const std::uint32_t sym : syms) {
        const UsKey key = usKeys_.at(sym);
        if (key.shift && !shift(true)) return false;
        if (!sendKey(key.code - 8, true) || !sendKey(key.code - 8, false)) return false;
        if (key.shift && !shift(false)) return false;
    }
    return connection_->flush();
}

void VirtualKeyboardKeyPoster::restoreKeymap() {
    std::lock_guard lock(mutex_);
    if (connection_->isLost()) return;
    // restoreLocked ends with the modifiers, which it does not flush itself.
    if (restoreLocked()) connection_->flush();
}

bool VirtualKeyboardKeyPoster::keymapNeedsRestore() {
    std::lock_guard lock(mutex_);
    return textKeymapSent_;
}

} // namespace quillotte::platform
