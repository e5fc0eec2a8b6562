#pragma once

#include "DictationCore/Support/AnyError.h"
#include "Platform/CoreAI/NDArray.h"

#include <tl/expected.hpp>

#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillotte::platform {

// What one named input, output or state of a function is. Only arrays are
// served; `ndArray` is absent for a value of any other kind.
struct ValueDescriptor {
    std::optional<NDArrayDescriptor> ndArray;

    friend bool operator==(const ValueDescriptor&, const ValueDescriptor&) = default;
};

// The signature of a function: its inputs, outputs and states by name; the
// states in the order the function declares them.
struct InferenceFunctionDescriptor {
    std::map<std::string, ValueDescriptor, std::less<>> inputs;
    std::map<std::string, ValueDescriptor, std::less<>> outputs;
    std::vector<std::pair<std::string, ValueDescriptor>> states;

    std::optional<ValueDescriptor> input(std::string_view name) const;
    std::optional<ValueDescriptor> output(std::string_view name) const;
    std::optional<ValueDescriptor> state(std::string_view name) const;
    std::vector<std::string> stateNames() const;
};

// Named arrays a run reads (inputs) or writes and updates in place (states
// and output views). The arrays stay the caller's.
using InferenceInputs = std::map<std::string, const NDArray*, std::less<>>;
using InferenceViews = std::map<std::string, NDArray*, std::less<>>;

// One function of a loaded model. `run` blocks until the function has run:
// callers run it off their executors (runBlocking). It writes each named
// output into the array given as its output view and updates the states in
// place. Errors: CoreAIRuntimeFailure invalidArguments (a missing array or
// one of the wrong shape or type), runFailed; the stop token ends a run
// only where the backend can stop between steps.
class InferenceFunction {
public:
    virtual ~InferenceFunction() = default;

    [[nodiscard]] virtual tl::expected<void, AnyError> run(const InferenceInputs& inputs, InferenceViews& states,
                                                           InferenceViews& outputViews, std::stop_token stop) = 0;
};

} // namespace quillotte::platform
