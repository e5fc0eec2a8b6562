/*
 * Wraps one libsamplerate state as a resampler for a single mono stream. create() checks the rates
 * and builds the state, process() feeds a block through it in a loop while growing the caller's
 * vector, and reset() clears the filter between signals. The ratio always follows from the two
 * stored rates, so it cannot change within a stream.
 */
#include "Platform/Audio/SampleRateConverter.h"

#include <samplerate.h>

#include <cmath>

namespace quillotte::platform {

struct SampleRateConverter::State {
    SRC_STATE* src = nullptr;
    ~State() {
        if (src) src_delete(src);
    }
};

std::unique_ptr<SampleRateConverter> SampleRateConverter::create(double inputRate, double outputRate) {
    // Written as !(rate > 0) so that NaN is refused along with zero and negative rates; infinity
    // passes that test and needs isfinite.
    if (!(inputRate > 0) || !(outputRate > 0) || !std::isfinite(inputRate) || !std::isfinite(outputRate)) return nullptr;
    const double ratio = outputRate / inputRate;
    if (!src_is_valid_ratio(ratio)) return nullptr;
    int error = 0;
    auto state = std::make_unique<State>();
    state->src = src_new(SRC_SINC_BEST_QUALITY, 1, &error);
    if (!state->src) return nullptr;
    return std::unique_ptr<SampleRateConverter>(new SampleRateConverter(std::move(state), inputRate, outputRate));
}

SampleRateConverter::SampleRateConverter(std::unique_ptr<State> state, double inputRate, double outputRate)
    : state_(std::move(state)), inputRate_(inputRate), outputRate_(outputRate) {}

SampleRateConverter::~SampleRateConverter() = default;

bool SampleRateConverter::process(std::span<const float> input, std::vector<float>& output) {
    const double ratio = outputRate_ / inputRate_;
    const std::size_t start = output.size();
    std::size_t consumed = 0;
    // Every input frame is handed over; the converter may hold some back in
    // its filter, which come out with the next call.
    while (true) {
        const std::size_t remaining = input.size() - consumed;
        // At 44100 to 48000 Hz, 1000 frames give 1089 + 64 = 1153. The 64 keeps room above zero
        // once the input is used up, so held-back frames can still come out.
        const std::size_t room = std::size_t(std::ceil(double(remaining) * ratio)) + 64;
        const std::size_t before = output.size();
        output.resize(before + room);
        SRC_DATA data{};
        data.data_in = input.data() + consumed;
        data.input_frames = long(remaining);
        data.data_out = output.data() + before;
        data.output_frames = long(room);
        data.src_ratio = ratio;
        data.end_of_input = 0;
        if (src_process(state_->src, &data) != 0) {
            output.resize(start);
            return false;
        }
        output.resize(before + std::size_t(data.output_frames_gen));
        consumed += std::size_t(data.input_frames_used);
        if (consumed >= input.size() && data.output_frames_gen == 0) break;
        // A buffer left partly empty means the converter has no more to give for now; a full one
        // needs another round, even with no input left.
        if (consumed >= input.size() && std::size_t(data.output_frames_gen) < room) break;
    }
    return true;
}

void SampleRateConverter::reset() { src_reset(state_->src); }

} // namespace quillotte::platform
