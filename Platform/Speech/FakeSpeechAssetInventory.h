/*
 * Stands in for the asset inventory with state that a test reads and changes directly through
 * public fields. The inventory keeps reservations in a list, logs what it is asked, and hands out
 * the request object the test has placed in it. A download on that request suspends on a stream
 * until complete() puts an outcome there, so the test decides when and how it ends.
 */
#pragma once

#include "DictationCore/Concurrency/AsyncStream.h"
#include "Platform/Speech/SpeechAssetInventory.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>

namespace quillotte::platform {

// The asset inventory fake of tests: reservations in memory, answers and
// failures set by the test, installations that end when the test says.
class FakeAssetInstallationRequest : public AssetInstallationRequest {
public:
    using Outcome = tl::expected<void, AnyError>;

    std::string packageName() const override { return "pocketsphinx-en-us"; }
    Task<Outcome> downloadAndInstall() override {
        ++downloads;
        auto stream = gate_.stream;
        std::optional<Outcome> outcome = co_await stream.next();
        // A stream that ends without an outcome counts as a successful download.
        co_return outcome.value_or(Outcome{});
    }
    double fractionCompleted() const override { return fraction.load(); }

    // Ends the running download with `outcome`.
    void complete(Outcome outcome = {}) const { gate_.continuation.yield(std::move(outcome)); }

    // Set by the test alone; finishing a download does not move it to 1.
    std::atomic<double> fraction{0};
    std::atomic<int> downloads{0};

private:
    AsyncStream<Outcome>::Parts gate_ = AsyncStream<Outcome>::make();
};

class FakeSpeechAssetInventory : public SpeechAssetInventory {
public:
    std::vector<std::string> reservedLocales() const override {
        std::lock_guard lock(mutex);
        return reserved;
    }
    std::int64_t maximumReservedLocales() const override { return maximum; }
    // Neither `maximum` nor an earlier reservation is checked here: a locale reserved twice is
    // listed twice and takes two releases to clear. Failing calls are counted as well.
    tl::expected<bool, AnyError> reserve(const std::string& locale) override {
        std::lock_guard lock(mutex);
        ++reserveCalls;
        if (reserveError) return tl::unexpected(*reserveError);
        reserved.push_back(locale);
        return true;
    }
    bool release(const std::string& locale) override {
        std::lock_guard lock(mutex);
        auto found = std::find(reserved.begin(), reserved.end(), locale);
        if (found == reserved.end()) return false;
        reserved.erase(found);
        return true;
    }
    std::string status(const std::string& module, const std::string& locale) const override {
        std::lock_guard lock(mutex);
        // Logged as "module/locale"; the list is mutable because this query is const.
        statusQueries.push_back(module + "/" + locale);
        return statusText;
    }
    tl::expected<std::shared_ptr<AssetInstallationRequest>, AnyError> installationRequest(
        const std::string& module, const std::string& locale) override {
        std::lock_guard lock(mutex);
        requestQueries.push_back(module + "/" + locale);
        if (requestError) return tl::unexpected(*requestError);
        return std::shared_ptr<AssetInstallationRequest>(request);
    }

    // Public so that a test can hold it while it touches the fields below as other threads use the
    // inventory. It is not recursive, so release it before calling a method that locks.
    mutable std::mutex mutex;
    std::vector<std::string> reserved;
    std::int64_t maximum = 2;
    std::optional<AnyError> reserveError;
    int reserveCalls = 0;
    std::string statusText = "installed";
    mutable std::vector<std::string> statusQueries;
    std::optional<AnyError> requestError;
    // Offered by installationRequest; null offers nothing to install.
    std::shared_ptr<FakeAssetInstallationRequest> request;
    std::vector<std::string> requestQueries;
};

} // namespace quillotte::platform
