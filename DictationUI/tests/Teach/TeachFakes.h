/*
 * Replaces the microphone and the disk with memory, so tests can decide when a take ends and how
 * it turns out. A recording parks on its stop signal, and meanwhile the level callback and the
 * recording flag are open to the test. The two fakes meet at the audio location: the store builds
 * it, and the recorder notes it and hands it back in its built-in result.
 */
#pragma once

#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationCore/Teach/TeachTakeStoring.h"
#include "DictationCore/Teach/TeachTaking.h"

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillotte::testing {

// A take service that records until the take's stop signal returns, then
// gives the queued outcome (or a take that heard `transcript`). Hearing
// waits for openHearing() while `holdsHearing` is set.
class FakeTaking final : public TeachTaking {
public:
    std::vector<std::string> heard;
    std::vector<std::optional<std::filesystem::path>> locations;
    // Used up from the front, one per recording that ends. Once the queue is empty, a recording
    // succeeds with the values below.
    std::deque<tl::expected<TeachTakeResult, AnyError>> outcomes;
    std::string transcript = "the quick brown fox";
    double peak = 0.8;
    bool holdsHearing = false;
    bool isRecording = false;
    LevelCallback onLevel;

    // The coroutine holds a bare pointer to this fake, so the fake must outlive the task.
    Task<void> hear(std::string text, bool hearFirst) override { return hearing(this, std::move(text), hearFirst); }
    Task<tl::expected<TeachTakeResult, AnyError>> record(VoiceSentence sentence,
                                                         std::optional<std::filesystem::path> audioURL,
                                                         LevelCallback level, StopSignal stop) override {
        return recording(this, std::move(sentence), std::move(audioURL), std::move(level), std::move(stop));
    }
    // Finishing the stream makes the pending next() return empty. It stays finished, so a later
    // hearing passes straight through.
    void openHearing() { gate_.continuation.finish(); }

private:
    static Task<void> hearing(FakeTaking* self, std::string text, bool hearFirst) {
        self->heard.push_back(text);
        if (hearFirst && self->holdsHearing) {
            std::optional<int> ignored = co_await self->gate_.stream.next();
            (void)ignored;
        }
    }
    static Task<tl::expected<TeachTakeResult, AnyError>> recording(FakeTaking* self, VoiceSentence sentence,
                                                                   std::optional<std::filesystem::path> url,
                                                                   LevelCallback level, StopSignal stop) {
        self->locations.push_back(url);
        self->onLevel = std::move(level);
        self->isRecording = true;
        // Suspended here, the take leaves onLevel set. Once the stop returns, the callback is
        // cleared, so a test may send readings only while isRecording is true.
        co_await stop();
        self->isRecording = false;
        self->onLevel = nullptr;
        if (!self->outcomes.empty()) {
            // Moved out first, because pop_front destroys the element.
            auto outcome = std::move(self->outcomes.front());
            self->outcomes.pop_front();
            co_return outcome;
        }
        TeachTakeResult result;
        result.sentenceID = sentence.id;
        result.reference = sentence.text;
        result.rawTranscript = self->transcript;
        result.peakLevel = self->peak;
        result.duration = 2.5;
        result.audioURL = url;
        co_return result;
    }
    AsyncStream<int>::Parts gate_ = AsyncStream<int>::make();
};

// Takes in memory, per set folder; saving fails while `failsSaves` is set.
class MemoryTakeStore final : public TeachTakeStoring {
public:
    std::map<std::string, std::vector<TeachTake>> takes;
    bool failsSaves = false;
    bool givesLocations = true;

    std::optional<std::filesystem::path> audioURL(const std::string& sentenceID, const TeachSet& set) override {
        if (!givesLocations) return std::nullopt;
        // Folder "short" and sentence "s0" give /voice/short/s0.opus.
        return std::filesystem::path("/voice") / set.folderName() / (sentenceID + ".opus");
    }
    tl::expected<void, FileSystemError> saveTakes(const TeachTake& take, const TeachSet& set) override {
        // Fails before the map is touched, so a failed save leaves the earlier takes as they were.
        if (failsSaves) return tl::unexpected(FileSystemError{});
        takes[set.folderName()].push_back(take);
        return {};
    }
    std::vector<TeachTake> loadTakes(const TeachSet& set) override { return takes[set.folderName()]; }
};

} // namespace quillotte::testing
