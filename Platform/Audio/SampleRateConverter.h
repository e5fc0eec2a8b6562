#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace quillotte::platform {

// Streaming conversion of mono 32-bit float audio from one rate to another
// (libsamplerate, the best sinc converter). The converter keeps its filter
// state from one call to the next and is never told that the input ended, so
// consecutive blocks come out as one continuous signal. Use from one thread
// at a time.
class SampleRateConverter {
public:
    // None when the rates are not positive or the converter cannot be made.
    static std::unique_ptr<SampleRateConverter> create(double inputRate, double outputRate);
    ~SampleRateConverter();

    double inputRate() const { return inputRate_; }
    double outputRate() const { return outputRate_; }

    // Appends the frames produced for `input` to `output` and answers how
    // many; false when the converter reports an error (the output is then
    // unchanged).
    [[nodiscard]] bool process(std::span<const float> input, std::vector<float>& output);
    // Forgets the filter state: the next call starts a new signal, and
    // nothing held back from earlier calls comes out.
    void reset();

private:
    struct State;
    SampleRateConverter(std::unique_ptr<State> state, double inputRate, double outputRate);

    std::unique_ptr<State> state_;
    double inputRate_;
    double outputRate_;
};

} // namespace quillotte::platform
