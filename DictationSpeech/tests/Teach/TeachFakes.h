/*
 * Replaces the parts a take depends on with simple ones: a speech engine that swallows audio, a
 * stop signal, an audio sink that can fail and a speaker that returns at once. All but the stop
 * signal keep what they were given or how much of it in public fields for a test to read. The
 * engine drains its audio in a detached coroutine, so a test must run the executor it passed in
 * before it reads the sample count.
 */
#pragma once

#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Speech/SpeechEngine.h"
#include "DictationSpeech/Teach/TeachAudioSink.h"
#include "DictationSpeech/Teach/TeachSpeaker.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace quillotte::testing {

// A speech engine that takes every chunk it is given and answers a fixed text.
class TakeEngine final : public SpeechEngine {
public:
    explicit TakeEngine(Executor& executor) : executor_(executor) {}

    std::string text = "the quick brown fox";
    std::optional<SpeechEngineError> finishError;
    std::optional<SpeechEngineError> startError;
    std::shared_ptr<std::int64_t> samplesHeard = std::make_shared<std::int64_t>(0);

    std::string identifier() const override { return "test.take-engine"; }
    Task<SpeechEngineAvailability> availability() override { co_return SpeechEngineAvailability{}; }
    Task<tl::expected<void, SpeechEngineError>> prepare(std::string) override {
        co_return tl::expected<void, SpeechEngineError>();
    }
    Task<tl::expected<AsyncStream<TranscriptUpdate>, SpeechEngineError>> relayStream(AsyncStream<AudioChunk> audio) override {
        if (startError) co_return tl::unexpected(*startError);
        auto updates = AsyncStream<TranscriptUpdate>::make();
        // The drain gets the stream, the continuation and the shared count as arguments and holds
        // no pointer to the engine, so it can run on if the engine goes first. It ends when the
        // audio ends.
        spawnDetached(executor_, drain(std::move(audio), updates.continuation, samplesHeard));
        co_return updates.stream;
    }
    Task<tl::expected<TranscriptResult, SpeechEngineError>> finish() override {
        // Does not wait for the drain: the text is fixed, whatever was heard.
        if (finishError) co_return tl::unexpected(*finishError);
        co_return TranscriptResult{text, std::nullopt, std::nullopt};
    }
    Task<void> cancel() override { co_return; }

private:
    static Task<void> drain(AsyncStream<AudioChunk> audio, AsyncStream<TranscriptUpdate>::Continuation out,
                            std::shared_ptr<std::int64_t> heard) {
        while (true) {
            std::optional<AudioChunk> chunk = co_await audio.next();
            if (!chunk) break;
            *heard += std::int64_t(chunk->samples.size());
            out.yield(TranscriptUpdate{"partial", true});
        }
        out.finish();
    }
    Executor& executor_;
};

// A stop signal the test fires; it also returns when its waiter is cancelled.
class TestStopSignal {
public:
    TestStopSignal() : parts_(AsyncStream<int>::make()) {}
    // Finishing the stream, not yielding a value, makes the signal lasting: a wait that begins
    // after fire() returns too.
    void fire() { parts_.continuation.finish(); }
    std::function<Task<void>()> function() {
        // The lambda is not itself a coroutine. It passes a copy of the stream to wait(), whose
        // frame then keeps it even if the function object is gone.
        return [stream = parts_.stream]() -> Task<void> { return wait(stream); };
    }

private:
    static Task<void> wait(AsyncStream<int> stream) {
        std::optional<int> ignored = co_await stream.next();
        (void)ignored;
    }
    AsyncStream<int>::Parts parts_;
};

// A sink that keeps what it is given and fails from its n-th write on.
class MemorySink final : public TeachAudioSink {
public:
    // Writes are counted from 1, and 0 means never fail. With 3, two chunks are kept and every
    // later write is counted but refused.
    explicit MemorySink(int failFrom = 0) : failFrom_(failFrom) {}
    std::vector<AudioChunk> written;
    int writes = 0;
    int finishes = 0;
    tl::expected<void, TeachRecorderError> write(const AudioChunk& chunk) override {
        ++writes;
        if (failFrom_ > 0 && writes >= failFrom_) return tl::unexpected(TeachRecorderError::couldNotWriteTheFile);
        written.push_back(chunk);
        return {};
    }
    void finish() override { ++finishes; }

private:
    int failFrom_;
};

// A speaker that records what it was asked to say and returns at once.
class RecordingSpeaker final : public TeachSpeaker {
public:
    std::vector<std::string> spoken;
    Task<void> speak(std::string text) override {
        spoken.push_back(std::move(text));
        co_return;
    }
};

} // namespace quillotte::testing
