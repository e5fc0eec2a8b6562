/*
 * Opens a remote desktop session with mutter over D-Bus and sends it key events by keysym. Parts
 * owns the connection and the session's object path, and its destructor stops the session before
 * closing the connection, also when connect gives up halfway. Key events go through Parts::call,
 * which turns a D-Bus failure into text that connect and post report as a test failure.
 */
#include "Platform/tests/desktop/helpers/support/MutterRemoteKeyboard.h"

#include <gtest/gtest.h>

#include <systemd/sd-bus.h>

#include <string>

namespace quillotte::testing {

namespace {

constexpr const char* service = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* sessionInterface = "org.gnome.Mutter.RemoteDesktop.Session";
constexpr std::uint32_t shiftKeysym = 0xffe1;

} // namespace

struct MutterRemoteKeyboard::Parts {
    sd_bus* bus = nullptr;
    std::string session;

    ~Parts() {
        if (!bus) return;
        // The path is empty when CreateSession did not succeed, and then there is nothing to stop.
        if (!session.empty())
            sd_bus_call_method(bus, service, session.c_str(), sessionInterface, "Stop", nullptr, nullptr, "");
        sd_bus_flush_close_unref(bus);
    }

    // Calls a method of the session; the failure's text, or empty.
    template <typename... Args>
    std::string call(const char* method, const char* signature, Args... args) {
        sd_bus_error error = SD_BUS_ERROR_NULL;
        // The arguments go on as C variadic ones, so their number and types must fit the
        // signature: "ub" takes a 32-bit unsigned value and an int for the boolean.
        const int r = sd_bus_call_method(bus, service, session.c_str(), sessionInterface, method, &error, nullptr,
                                         signature, args...);
        std::string failure;
        if (r < 0) failure = std::string(method) + ": " + (error.message ? error.message : "failed");
        sd_bus_error_free(&error);
        return failure;
    }
};

MutterRemoteKeyboard::MutterRemoteKeyboard(std::unique_ptr<Parts> parts) : p_(std::move(parts)) {}

MutterRemoteKeyboard::~MutterRemoteKeyboard() = default;

std::unique_ptr<MutterRemoteKeyboard> MutterRemoteKeyboard::connect() {
    auto parts = std::make_unique<Parts>();
    // A connection of its own: mutter ends the session when it closes.
    if (sd_bus_open_user(&parts->bus) < 0) {
        ADD_FAILURE() << "no session bus";
        return nullptr;
    }
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    const int r = sd_bus_call_method(parts->bus, service, "/org/gnome/Mutter/RemoteDesktop", service, "CreateSession",
                                     &error, &reply, "");
    if (r < 0) {
        ADD_FAILURE() << "mutter's remote desktop made no session: " << (error.message ? error.message : "");
        sd_bus_error_free(&error);
        return nullptr;
    }
    const char* path = nullptr;
    // The path read points into the reply, so it is copied before the reply is released.
    if (sd_bus_message_read(reply, "o", &path) >= 0 && path) parts->session = path;
    sd_bus_message_unref(reply);
    if (parts->session.empty()) {
        ADD_FAILURE() << "mutter's remote desktop answered without a session";
        return nullptr;
    }
    // The braces fix the order of the calls: Start, Shift down, Shift up. All three are made
    // before the first failure is looked at.
    for (const std::string& failure :
         {parts->call("Start", ""), parts->call("NotifyKeyboardKeysym", "ub", shiftKeysym, 1),
          parts->call("NotifyKeyboardKeysym", "ub", shiftKeysym, 0)})
        if (!failure.empty()) {
            ADD_FAILURE() << "mutter's remote desktop session: " << failure;
            return nullptr;
        }
    return std::unique_ptr<MutterRemoteKeyboard>(new MutterRemoteKeyboard(std::move(parts)));
}

bool MutterRemoteKeyboard::post(std::uint32_t keysym, bool down) {
    const std::string failure = p_->call("NotifyKeyboardKeysym", "ub", keysym, down ? 1 : 0);
    if (!failure.empty()) ADD_FAILURE() << failure;
    return failure.empty();
}

// For "a" this posts 0x61 down, then up. It stops at the first key that fails, leaving the rest of
// the text untyped.
bool MutterRemoteKeyboard::type(const std::string& text) {
    for (const char c : text)
        if (!post(std::uint32_t(static_cast<unsigned char>(c)), true) ||
            !post(std::uint32_t(static_cast<unsigned char>(c)), false))
            return false;
    return true;
}

} // namespace quillotte::testing
