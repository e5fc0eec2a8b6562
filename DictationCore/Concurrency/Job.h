#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace quillotte {

// A move-only callable without arguments: the unit of work an executor runs.
// Unlike std::function it can own move-only state such as a coroutine that
// must be destroyed when the job is dropped unrun.
class Job {
public:
    Job() = default;

    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, Job> && std::is_invocable_v<std::decay_t<F>&>)
    Job(F&& f) // NOLINT(google-explicit-constructor): any callable is a job
        : impl_(std::make_unique<Model<std::decay_t<F>>>(std::forward<F>(f))) {}

    Job(Job&&) noexcept = default;
    Job& operator=(Job&&) noexcept = default;

    void operator()() { impl_->call(); }
    explicit operator bool() const { return impl_ != nullptr; }

private:
    struct Concept {
        virtual ~Concept() = default;
        virtual void call() = 0;
    };
    template <class F>
    struct Model final : Concept {
        explicit Model(F f) : fn(std::move(f)) {}
        void call() override { fn(); }
        F fn;
    };
    std::unique_ptr<Concept> impl_;
};

} // namespace quillotte
