#pragma once

#include "DictationCore/Concurrency/Executor.h"

#include <memory>

namespace quillotte {

// A serial executor over a concurrent one (the shared pool): jobs run one at
// a time, in post order, on whichever pool thread is free. For actors that
// never block. May be destroyed with jobs pending; those are dropped.
class Strand final : public SerialExecutor {
public:
    explicit Strand(Executor& base);
    ~Strand() override;

    void post(Job job) override;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace quillotte
