/*
 * Serves canned replies over HTTP on the loopback interface, from one background thread that takes
 * one connection at a time. Routes, request counts and last ranges are shared between that thread
 * and the callers, and a mutex guards them. Each connection carries one request and one reply and
 * is then closed, and that close is also how a deliberately broken download ends early.
 */
#include "Platform/tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace quillotte::testing {

LoopbackHttpServer::LoopbackHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) throw std::runtime_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so servers can run side by side; getsockname then
    // reads back the number that endpoint() reports.
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 8) != 0)
        throw std::runtime_error("bind");
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, because the thread uses the listening socket at once. Clients can connect as
    // soon as the constructor returns, since the socket is already listening.
    thread_ = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The socket is closed only after the join, so the thread does not poll a closed descriptor.
    // An idle thread sees the flag within about 50 ms.
    stopping_ = true;
    thread_.join();
    ::close(listener_);
}

std::string LoopbackHttpServer::endpoint() const { return "http://127.0.0.1:" + std::to_string(port_); }

// Replaces an existing route whole, which also arms its break-off again.
void LoopbackHttpServer::route(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
}

// Requests for paths without a route count too.
int LoopbackHttpServer::requests(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
}

// Empty when the path was not requested or its latest request had no Range header.
std::string LoopbackHttpServer::lastRange(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = ranges_.find(path);
    return it == ranges_.end() ? "" : it->second;
}

void LoopbackHttpServer::serve() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        // The short timeout brings the loop back to the stop flag when no client connects.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        handle(connection);
        ::close(connection);
    }
}

namespace {

bool sendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
        // hung up into an error instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

} // namespace

void LoopbackHttpServer::handle(int connection) {
    std::string request;
    char buffer[4096];
    // Reads up to the blank line that ends the headers. A client that closes early or is silent
    // for 2 seconds gets no reply and is not counted.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd p{connection, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) return;
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, std::size_t(n));
    }
    const auto firstSpace = request.find(' ');
    const auto secondSpace = request.find(' ', firstSpace + 1);
    if (firstSpace == std::string::npos || secondSpace == std::string::npos) return;
    // "GET /model HTTP/1.1" has its spaces at 3 and 10, which gives "/model"; a query string would
    // stay part of the path.
    const std::string path = request.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    std::string range;
    for (const char* header : {"\r\nRange: ", "\r\nrange: "}) {
        const auto at = request.find(header);
        // 9 is the length of either header prefix with its leading line break.
        if (at != std::string::npos) range = request.substr(at + 9, request.find("\r\n", at + 9) - at - 9);
    }

    Route route;
    bool found = false;
    {
        std::lock_guard lock(mutex_);
        ++counts_[path];
        ranges_[path] = range;
        auto it = routes_.find(path);
        if (it != routes_.end()) {
            found = true;
            // The copy keeps the break-off for this reply while the stored route is reset, so the
            // next request gets the whole body. Copying also lets the sending run without the
            // lock.
            route = it->second;
            it->second.breakOffOnceAfter = -1;
        }
    }
    if (!found) {
        const std::string reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found";
        sendAll(connection, reply.data(), reply.size());
        return;
    }
    std::size_t from = 0;
    int status = route.status;
    if (route.honoursRange && status == 200 && range.starts_with("bytes=")) {
        // Parsing stops at the dash and the end of the range is ignored: "bytes=100-" on a
        // 1000-byte body sends 900 bytes, marked 100-999/1000.
        from = std::min<std::size_t>(std::stoull(range.substr(6)), route.body.size());
        status = 206;
    }
    const std::size_t length = route.body.size() - from;
    std::string head = "HTTP/1.1 " + std::to_string(status) + (status == 206 ? " Partial Content" : status == 200 ? " OK" : " Error") +
                       "\r\nContent-Type: " + route.contentType + "\r\nContent-Length: " + std::to_string(length) +
                       "\r\nConnection: close\r\n";
    if (status == 206)
        head += "Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(route.body.size() - 1) + "/" +
                std::to_string(route.body.size()) + "\r\n";
    head += "\r\n";
    if (!sendAll(connection, head.data(), head.size())) return;
    std::size_t count = length;
    // The header has already announced the full length, so the client can tell that the body is
    // cut short. The limit counts from the start of this reply, not of the body.
    if (route.breakOffOnceAfter >= 0) count = std::min<std::size_t>(count, std::size_t(route.breakOffOnceAfter));
    sendAll(connection, route.body.data() + from, count);
}

} // namespace quillotte::testing
