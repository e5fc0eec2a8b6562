#pragma once

#include "DictationCore/Concurrency/TaskHandle.h"
#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <utility>

namespace quillotte {

// How a stream keeps values that no consumer is waiting for.
struct StreamBuffering {
    enum class Policy { unbounded, newest, oldest };
    Policy policy = Policy::unbounded;
    std::size_t limit = 0;

    static StreamBuffering unbounded() { return {Policy::unbounded, 0}; }
    // Keeps the newest n; a yield into a full buffer drops the oldest.
    static StreamBuffering bufferingNewest(std::size_t n) { return {Policy::newest, n}; }
    // Keeps the oldest n; a yield into a full buffer drops the new value.
    static StreamBuffering bufferingOldest(std::size_t n) { return {Policy::oldest, n}; }
};

enum class YieldResult { enqueued, dropped, terminated };
enum class StreamTermination { finished, cancelled };

template <>
struct EnumTable<YieldResult> {
    static constexpr std::array entries{EnumEntry{YieldResult::enqueued, "enqueued"},
                                        EnumEntry{YieldResult::dropped, "dropped"},
                                        EnumEntry{YieldResult::terminated, "terminated"}};
};
template <>
struct EnumTable<StreamTermination> {
    static constexpr std::array entries{EnumEntry{StreamTermination::finished, "finished"},
                                        EnumEntry{StreamTermination::cancelled, "cancelled"}};
};

namespace detail {

template <class T>
struct StreamState {
    explicit StreamState(StreamBuffering b) : buffering(b) {}

    std::mutex mutex;
    StreamBuffering buffering;
    std::deque<T> buffer;
    std::optional<T> handoff; // the value yielded to a waiting consumer
    bool ended = false;       // no more values will be accepted
    std::optional<StreamTermination> termination;
    std::function<void(StreamTermination)> onTermination;
    std::optional<Waiter> waiter;

    YieldResult yield(T value) {
        std::optional<T> dropped;
        std::optional<Waiter> toResume;
        YieldResult result = YieldResult::enqueued;
        {
            std::lock_guard lock(mutex);
            if (ended) return YieldResult::terminated;
            if (waiter) {
                handoff.emplace(std::move(value));
                toResume = std::exchange(waiter, std::nullopt);
            } else {
                switch (buffering.policy) {
                case StreamBuffering::Policy::unbounded:
                    buffer.push_back(std::move(value));
                    break;
                case StreamBuffering::Policy::newest:
                    if (buffering.limit == 0) {
                        result = YieldResult::dropped;
                        break;
                    }
                    if (buffer.size() >= buffering.limit) {
                        dropped.emplace(std::move(buffer.front()));
                        buffer.pop_front();
                        result = YieldResult::dropped;
                    }
                    buffer.push_back(std::move(value));
                    break;
                case StreamBuffering::Policy::oldest:
                    if (buffer.size() >= buffering.limit) {
                        result = YieldResult::dropped;
                        break;
                    }
                    buffer.push_back(std::move(value));
                    break;
                }
            }
        }
        if (toResume) toResume->resume();
        return result;
    }

    void finish() {
        std::function<void(StreamTermination)> handler;
        std::optional<Waiter> toResume;
        {
            std::lock_guard lock(mutex);
            if (ended) return;
            ended = true;
            termination = StreamTermination::finished;
            handler = std::move(onTermination);
            if (waiter) toResume = std::exchange(waiter, std::nullopt);
        }
        if (handler) handler(StreamTermination::finished);
        if (toResume) toResume->resume();
    }

    // Ends the stream as cancelled unless it already terminated; buffered
    // values are dropped. `onlyIfWaiting`: a cancellation of the consumer
    // that only counts while it waits.
    void cancel(bool onlyIfWaiting) {
        std::function<void(StreamTermination)> handler;
        std::optional<Waiter> toResume;
        std::deque<T> dropped;
        std::optional<T> droppedHandoff;
        {
            std::lock_guard lock(mutex);
            if (onlyIfWaiting && !waiter) return;
            if (waiter) toResume = std::exchange(waiter, std::nullopt);
            dropped.swap(buffer);
            droppedHandoff.swap(handoff);
            if (!termination) {
                termination = StreamTermination::cancelled;
                handler = std::move(onTermination);
            }
            ended = true;
        }
        if (handler) handler(StreamTermination::cancelled);
        if (toResume) toResume->resume();
    }

    void setOnTermination(std::function<void(StreamTermination)> fn) {
        StreamTermination already;
        {
            std::lock_guard lock(mutex);
            if (!termination) {
                onTermination = std::move(fn);
                return;
            }
            already = *termination;
        }
        fn(already);
    }

    std::optional<T> take() {
        std::lock_guard lock(mutex);
        if (handoff) return std::exchange(handoff, std::nullopt);
        if (buffer.empty()) return std::nullopt;
        T value = std::move(buffer.front());
        buffer.pop_front();
        return value;
    }
};

} // namespace detail

// An asynchronous stream of values with one producer side (Continuation, any
// thread) and one consumer at a time (next()). Both sides are shared handles:
// dropping the last Continuation finishes the stream; dropping the last
// AsyncStream handle terminates it as cancelled.
template <class T>
class AsyncStream {
    struct ConsumerToken {
        explicit ConsumerToken(std::shared_ptr<detail::StreamState<T>> s) : state(std::move(s)) {}
        ConsumerToken(const ConsumerToken&) = delete;
        ConsumerToken& operator=(const ConsumerToken&) = delete;
        ~ConsumerToken() { state->cancel(false); }
        std::shared_ptr<detail::StreamState<T>> state;
    };
    struct ProducerToken {
        explicit ProducerToken(std::shared_ptr<detail::StreamState<T>> s) : state(std::move(s)) {}
        ProducerToken(const ProducerToken&) = delete;
        ProducerToken& operator=(const ProducerToken&) = delete;
        ~ProducerToken() { state->finish(); }
        std::shared_ptr<detail::StreamState<T>> state;
    };

public:
    using Buffering = StreamBuffering;
    using Termination = StreamTermination;

    class Continuation {
    public:
        Continuation() = default;

        // Never runs consumer code: a waiting consumer is resumed through its
        // executor. The lock is held only to push.
        YieldResult yield(T value) const {
            if (!producer_) return YieldResult::terminated;
            return producer_->state->yield(std::move(value));
        }
        // Idempotent. Buffered values are still delivered, then next() gives none.
        void finish() const {
            if (producer_) producer_->state->finish();
        }
        // Called exactly once, when the stream ends (finished or cancelled), on
        // the thread that ended it and after the stream's lock is released; at
        // once when it already ended. It may cancel a task or post, nothing more.
        void onTermination(std::function<void(Termination)> fn) const {
            if (producer_) producer_->state->setOnTermination(std::move(fn));
        }

    private:
        friend class AsyncStream;
        explicit Continuation(std::shared_ptr<ProducerToken> p) : producer_(std::move(p)) {}
        std::shared_ptr<ProducerToken> producer_;
    };

    struct Parts {
        AsyncStream stream;
        Continuation continuation;
    };

    static Parts make(Buffering buffering = Buffering::unbounded()) {
        auto state = std::make_shared<detail::StreamState<T>>(buffering);
        return Parts{AsyncStream(std::make_shared<ConsumerToken>(state)),
                     Continuation(std::make_shared<ProducerToken>(state))};
    }

    // co_await stream.next(): the next value, or none once the stream ended.
    // A consumer whose task is cancelled (before or while it waits) gets none
    // and the stream terminates as cancelled.
    auto next() const { return NextAwaiter(consumer_->state); }

private:
    explicit AsyncStream(std::shared_ptr<ConsumerToken> c) : consumer_(std::move(c)) {}

    struct NextAwaiter {
        struct OnCancel {
            std::shared_ptr<detail::StreamState<T>> state;
            void operator()() noexcept { state->cancel(true); }
        };

        explicit NextAwaiter(std::shared_ptr<detail::StreamState<T>> s) : state(std::move(s)) {}

        std::shared_ptr<detail::StreamState<T>> state;
        std::optional<std::stop_callback<OnCancel>> onCancel;

        bool await_ready() const noexcept { return false; }
        template <class Promise>
        bool await_suspend(std::coroutine_handle<Promise> handle) {
            TaskContext* context = handle.promise().context;
            std::stop_token token = context->stopSource.get_token();
            // Registered first, so a cancel landing after the waiter is queued
            // finds it; one landing before is seen below.
            onCancel.emplace(token, OnCancel{state});
            {
                std::lock_guard lock(state->mutex);
                if (!token.stop_requested()) {
                    if (state->handoff || !state->buffer.empty() || state->ended) return false;
                    assert(!state->waiter && "one consumer at a time");
                    state->waiter = detail::Waiter{handle, context->executor, context};
                    return true;
                }
            }
            state->cancel(false);
            return false;
        }
        std::optional<T> await_resume() { return state->take(); }
    };

    std::shared_ptr<ConsumerToken> consumer_;
};

} // namespace quillotte
