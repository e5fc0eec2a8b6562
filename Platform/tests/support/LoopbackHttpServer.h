#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace quillotte::testing {

// A small HTTP/1.1 server on 127.0.0.1 and a free port, for the download
// tests: serves fixed bodies by path, honours "Range: bytes=N-" with a 206,
// and can break a response off once after some bytes to stand in for a lost
// connection. One thread, one request at a time; stops when destroyed.
class LoopbackHttpServer {
public:
    struct Route {
        std::string body;
        std::string contentType = "application/octet-stream";
        int status = 200;
        bool honoursRange = true;
        // The next response of this route stops after this many body bytes.
        std::int64_t breakOffOnceAfter = -1;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // "http://127.0.0.1:PORT"
    std::string endpoint() const;
    void route(const std::string& path, Route route);
    // How many requests reached the path, and the Range header of the last.
    int requests(const std::string& path) const;
    std::string lastRange(const std::string& path) const;

private:
    void serve();
    void handle(int connection);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> counts_;
    std::map<std::string, std::string> ranges_;
    std::thread thread_;
};

} // namespace quillotte::testing
