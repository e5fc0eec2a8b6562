/*
 * Speaks sway's i3-style IPC protocol over its Unix socket: a question opens a fresh connection,
 * sends one framed message, reads one framed reply and closes. command() and views() parse the
 * JSON in that reply, and focusedProcess() searches what views() returns. No state is kept between
 * calls, so an answer describes the compositor at the moment it was asked. A transport failure
 * travels up as an empty optional, except from command(), where empty means success and the
 * failure becomes a message.
 */
#include "Platform/tests/desktop/helpers/support/SwayIpc.h"

#include <nlohmann/json.hpp>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace quillotte::testing::SwayIpc {

namespace {

// Single characters rather than a string literal, so that sizeof is 6 and no terminating zero
// slips into the frame.
constexpr char magic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr std::uint32_t runCommand = 0;
constexpr std::uint32_t getTree = 4;

// Loops because a stream socket may deliver a reply in pieces. The timeout bounds the wait for
// each piece, not the whole read. A stream that ends early is a failure; a size of 0 succeeds
// without touching the socket.
bool readAll(int fd, char* into, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        pollfd p{fd, POLLIN, 0};
        // Generous: a loaded machine may take seconds to schedule sway.
        if (poll(&p, 1, 20'000) <= 0) return false;
        const ssize_t n = ::read(fd, into + done, size - done);
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

// One request and its reply's payload, on a connection of its own.
std::optional<std::string> request(std::uint32_t type, const std::string& payload) {
    const char* path = std::getenv("SWAYSOCK");
    if (!path) return std::nullopt;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Equal length is refused too, since strcpy below also writes the terminating zero.
    if (std::strlen(path) >= sizeof address.sun_path) return std::nullopt;
    std::strcpy(address.sun_path, path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> reply;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        std::string message(magic, sizeof magic);
        // Payload length, then type, in the machine's own byte order as the protocol has it.
        // "[pid=42] focus" is 14 bytes, so its whole message is 6 + 8 + 14 = 28.
        const std::uint32_t header[2] = {std::uint32_t(payload.size()), type};
        message.append(reinterpret_cast<const char*>(header), sizeof header);
        message += payload;
        bool sent = true;
        for (std::size_t done = 0; sent && done < message.size();) {
            // With MSG_NOSIGNAL a closed peer gives an error here instead of a SIGPIPE that would
            // end the test process.
            const ssize_t n = ::send(fd, message.data() + done, message.size() - done, MSG_NOSIGNAL);
            sent = n > 0;
            if (sent) done += std::size_t(n);
        }
        char head[sizeof magic + sizeof header];
        if (sent && readAll(fd, head, sizeof head) && std::memcmp(head, magic, sizeof magic) == 0) {
            std::uint32_t answer[2];
            std::memcpy(answer, head + sizeof magic, sizeof answer);
            std::string body(answer[0], '\0');
            // A reply repeats the type of its request; with another type the result stays empty.
            if (answer[1] == type && readAll(fd, body.data(), body.size())) reply = std::move(body);
        }
    }
    ::close(fd);
    return reply;
}

} // namespace

std::optional<std::string> command(const std::string& command) {
    const auto reply = request(runCommand, command);
    if (!reply) return "sway did not answer";
    // Parsing without exceptions turns malformed text into a discarded value, which is no array
    // and so is reported verbatim below.
    const auto results = nlohmann::json::parse(*reply, nullptr, false);
    if (!results.is_array()) return "sway answered: " + *reply;
    // One string may hold several commands, each with its own result; the first failure is the one
    // reported.
    for (const auto& result : results)
        if (!result.value("success", false)) return result.value("error", std::string("no reason given"));
    return std::nullopt;
}

std::optional<std::vector<SwayView>> views() {
    const auto reply = request(getTree, "");
    if (!reply) return std::nullopt;
    const auto tree = nlohmann::json::parse(*reply, nullptr, false);
    if (tree.is_discarded()) return std::nullopt;
    std::vector<SwayView> found;
    // A std::function, so that the lambda can call itself by name. Nodes without an integer pid
    // are not listed, but their children are still visited.
    std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& node) {
        if (node.contains("pid") && node["pid"].is_number_integer()) {
            SwayView view;
            view.pid = node["pid"].get<pid_t>();
            if (node.contains("app_id") && node["app_id"].is_string()) view.appId = node["app_id"];
            if (node.contains("name") && node["name"].is_string()) view.name = node["name"];
            view.focused = node.value("focused", false);
            found.push_back(std::move(view));
        }
        // Floating windows hang in a list of their own; walking "nodes" alone would miss them.
        for (const char* children : {"nodes", "floating_nodes"})
            if (node.contains(children) && node[children].is_array())
                for (const auto& child : node[children]) visit(child);
    };
    visit(tree);
    return found;
}

std::optional<pid_t> focusedProcess() {
    const auto shown = views();
    if (!shown) return std::nullopt;
    for (const auto& view : *shown)
        if (view.focused) return view.pid;
    return 0;
}

} // namespace quillotte::testing::SwayIpc
