/*
 * Stands in for the inference runtime with no inference behind it: models are descriptions
 * registered by path, and their functions follow scripts and preset failures. Specialising copies
 * a registered description into a model and, under the persistent policy, notes it in the cache;
 * the model then hands out its function as main. The encoder writes its run index and feature sum
 * into its output, and the decoder passes that first value to the script as the window, so a
 * script can tell which encoder run it is decoding. Runtime, cache and functions each lock their
 * own mutex.
 */
#include "Platform/CoreAI/FakeCoreAIRuntime.h"

#include "Platform/CoreAI/CoreAIRuntimeError.h"

#include <fmt/format.h>

#include <numeric>

namespace quillotte::platform {

namespace {

AnyError invalid(std::string detail) {
    return CoreAIRuntimeFailure{CoreAIRuntimeError::invalidArguments, std::move(detail)};
}

// None for an empty array or a float one, which is how the decoder rejects a token or position of
// the wrong type.
std::optional<std::int64_t> firstInteger(const NDArray& array) {
    if (array.count() == 0) return std::nullopt;
    switch (array.scalarType()) {
    case NDArrayScalarType::int32: return array.elements<std::int32_t>()[0];
    case NDArrayScalarType::int64: return array.elements<std::int64_t>()[0];
    default: return std::nullopt;
    }
}

double elementAt(const NDArray& array, std::size_t i) {
    switch (array.scalarType()) {
    case NDArrayScalarType::int32: return array.elements<std::int32_t>()[i];
    case NDArrayScalarType::int64: return double(array.elements<std::int64_t>()[i]);
    case NDArrayScalarType::float16: return halfToFloat(array.elements<std::uint16_t>()[i]);
    case NDArrayScalarType::float32: return array.elements<float>()[i];
    }
    return 0;
}

// Converts to the array's own type; integer arrays drop the fraction, so 2.7 is stored as 2.
void setElement(NDArray& array, std::size_t i, double value) {
    switch (array.scalarType()) {
    case NDArrayScalarType::int32: array.elements<std::int32_t>()[i] = std::int32_t(value); break;
    case NDArrayScalarType::int64: array.elements<std::int64_t>()[i] = std::int64_t(value); break;
    case NDArrayScalarType::float16: array.elements<std::uint16_t>()[i] = floatToHalf(float(value)); break;
    case NDArrayScalarType::float32: array.elements<float>()[i] = float(value); break;
    }
}

ValueDescriptor array(std::vector<std::int64_t> shape, NDArrayScalarType type) {
    return ValueDescriptor{NDArrayDescriptor{std::move(shape), type}};
}

class FakeModel final : public AIModel {
public:
    explicit FakeModel(FakeCoreAIRuntime::ModelDescription description) : description_(std::move(description)) {}

    tl::expected<std::shared_ptr<InferenceFunction>, AnyError> loadFunction(std::string_view name) override {
        // Checked before the name, so a preset error is returned for a function the model does not
        // have as well.
        if (description_.loadFunctionError) return tl::unexpected(*description_.loadFunctionError);
        if (name != "main") return std::shared_ptr<InferenceFunction>();
        return description_.function;
    }
    std::optional<InferenceFunctionDescriptor> functionDescriptor(std::string_view name) const override {
        if (name != "main") return std::nullopt;
        return description_.descriptor;
    }

private:
    FakeCoreAIRuntime::ModelDescription description_;
};

} // namespace

// --- cache

tl::expected<bool, AnyError> FakeModelCache::contains(const std::filesystem::path& location,
                                                      const SpecializationOptions& options) const {
    std::lock_guard lock(mutex_);
    // The preset error is kept, not used up, so later calls fail as well.
    if (containsError_) return tl::unexpected(*containsError_);
    // Keyed by the path's text and the compute unit, with no normalising: a/m and a/./m are
    // separate entries.
    return entries_.count({location.string(), options.preferredComputeUnitKind}) > 0;
}

tl::expected<void, AnyError> FakeModelCache::deleteEntry(const std::filesystem::path& location,
                                                         const SpecializationOptions& options) {
    std::lock_guard lock(mutex_);
    if (deleteEntryError_) return tl::unexpected(*deleteEntryError_);
    entries_.erase({location.string(), options.preferredComputeUnitKind});
    return {};
}

tl::expected<void, AnyError> FakeModelCache::deleteEntries(const std::filesystem::path& location) {
    std::lock_guard lock(mutex_);
    if (deleteEntriesError_) return tl::unexpected(*deleteEntriesError_);
    std::erase_if(entries_, [&](const auto& entry) { return entry.first == location.string(); });
    return {};
}

void FakeModelCache::insert(const std::filesystem::path& location, ComputeUnitKind kind) {
    std::lock_guard lock(mutex_);
    entries_.insert({location.string(), kind});
}

// Looks past a preset contains error, so a test can still see what is stored.
bool FakeModelCache::holds(const std::filesystem::path& location, ComputeUnitKind kind) const {
    std::lock_guard lock(mutex_);
    return entries_.count({location.string(), kind}) > 0;
}

std::size_t FakeModelCache::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void FakeModelCache::failContains(AnyError error) {
    std::lock_guard lock(mutex_);
    containsError_ = std::move(error);
}
void FakeModelCache::failDeleteEntry(AnyError error) {
    std::lock_guard lock(mutex_);
    deleteEntryError_ = std::move(error);
}
void FakeModelCache::failDeleteEntries(AnyError error) {
    std::lock_guard lock(mutex_);
    deleteEntriesError_ = std::move(error);
}

// --- encoder

tl::expected<void, AnyError> FakeEncoderFunction::run(const InferenceInputs& inputs, InferenceViews&,
                                                      InferenceViews& outputViews, std::stop_token) {
    std::lock_guard lock(mutex_);
    // Counted before the checks, so a failing run uses up its index too: after a failure set for
    // index 0, the next run has index 1.
    const int index = runs_++;
    if (auto it = failures_.find(index); it != failures_.end()) return tl::unexpected(it->second);
    auto in = inputs.find("input_features");
    auto out = outputViews.find("encoder_hidden_states");
    if (in == inputs.end() || !in->second) return tl::unexpected(invalid("no input_features"));
    if (out == outputViews.end() || !out->second) return tl::unexpected(invalid("no encoder_hidden_states view"));
    double sum = 0;
    for (std::size_t i = 0; i < in->second->count(); ++i) sum += elementAt(*in->second, i);
    featureSums_.push_back(sum);
    NDArray& encoding = *out->second;
    // With index 2 and features 1, 2 and 3.5 the encoding starts 2, 6.5; a shorter view gets only
    // what fits, and elements past the second are left as they were.
    if (encoding.count() >= 1) setElement(encoding, 0, index);
    if (encoding.count() >= 2) setElement(encoding, 1, sum);
    return {};
}

int FakeEncoderFunction::runs() const {
    std::lock_guard lock(mutex_);
    return runs_;
}

std::vector<double> FakeEncoderFunction::featureSums() const {
    std::lock_guard lock(mutex_);
    return featureSums_;
}

void FakeEncoderFunction::failRun(int index, AnyError error) {
    std::lock_guard lock(mutex_);
    failures_.insert_or_assign(index, std::move(error));
}

// --- decoder

tl::expected<void, AnyError> FakeDecoderFunction::run(const InferenceInputs& inputs, InferenceViews& states,
                                                      InferenceViews& outputViews, std::stop_token) {
    std::function<void(int)> hook;
    {
        std::lock_guard lock(mutex_);
        hook = hook_;
    }
    // Called without the lock, since runs() takes it and the hook may call back into this object,
    // even to set a failure for the run about to start. The number is this run's index as long as
    // no other run gets in between.
    if (hook) hook(runs());
    std::unique_lock lock(mutex_);
    const int index = runs_++;
    if (auto it = failures_.find(index); it != failures_.end()) return tl::unexpected(it->second);
    auto ids = inputs.find("decoder_input_ids");
    auto position = inputs.find("cache_position");
    auto encoding = inputs.find("encoder_hidden_states");
    auto logits = outputViews.find("logits");
    if (ids == inputs.end() || !ids->second || position == inputs.end() || !position->second ||
        encoding == inputs.end() || !encoding->second)
        return tl::unexpected(invalid("decoder_input_ids, cache_position and encoder_hidden_states are required"));
    if (logits == outputViews.end() || !logits->second) return tl::unexpected(invalid("no logits view"));
    const auto token = firstInteger(*ids->second);
    const auto at = firstInteger(*position->second);
    // A negative position must stop here: cast to size_t it would become a huge index.
    if (!token || !at || *at < 0) return tl::unexpected(invalid("the token and its position must be integers"));
    const std::size_t p = std::size_t(*at);
    if (states.empty()) return tl::unexpected(invalid("the decoder keeps its cache in states"));
    // Each state stands for a cache with one slot per position. Slots from p on must still be
    // zero; slot p is then marked with 1. A caller that goes back must clear the slots first:
    // after positions 0, 1 and 2, feeding position 1 again fails unless slots 1 and 2 were zeroed.
    for (auto& [name, state] : states) {
        if (!state || state->count() <= p) return tl::unexpected(invalid(fmt::format("state {} has no room at {}", name, p)));
        for (std::size_t i = p; i < state->count(); ++i)
            if (elementAt(*state, i) != 0)
                return tl::unexpected(AnyError(CoreAIRuntimeFailure{
                    CoreAIRuntimeError::runFailed, fmt::format("stale cache entries at or past position {}", p)}));
        setElement(*state, p, 1);
    }
    fed_.push_back(std::int32_t(*token));
    // Feeding position 0 opens a new attempt.
    if (p == 0) ++attempts_;
    // Cuts back to the tokens before p, then appends the new one: with 5, 6, 7 held, token 9 at
    // position 1 leaves 5, 9. Skipped positions are filled with zero.
    sequence_.resize(p);
    sequence_.push_back(std::int32_t(*token));
    Step step;
    step.run = index;
    step.attempt = attempts_ - 1;
    step.position = int(p);
    step.sequence = sequence_;
    // The encoder fake puts its run index in element 0; an empty encoding gives window 0.
    step.window = encoding->second->count() > 0 ? float(elementAt(*encoding->second, 0)) : 0.0f;
    // Copied here and called after unlocking, so a script may ask for runs() or fedTokens()
    // without deadlock. By now the token and the cache marks are recorded, and a failure below
    // does not undo them.
    Script script = script_;
    lock.unlock();

    const std::vector<float> values = script(step);
    NDArray& out = *logits->second;
    // Too many values are an error, too few are padded: two values for a vocabulary of five leave
    // the last three logits at 0.
    if (values.size() > out.count())
        return tl::unexpected(invalid(fmt::format("the script gave {} logits for {}", values.size(), out.count())));
    for (std::size_t i = 0; i < out.count(); ++i) setElement(out, i, i < values.size() ? values[i] : 0.0f);
    return {};
}

int FakeDecoderFunction::runs() const {
    std::lock_guard lock(mutex_);
    return runs_;
}

std::vector<std::int32_t> FakeDecoderFunction::fedTokens() const {
    std::lock_guard lock(mutex_);
    return fed_;
}

void FakeDecoderFunction::failRun(int index, AnyError error) {
    std::lock_guard lock(mutex_);
    failures_.insert_or_assign(index, std::move(error));
}

void FakeDecoderFunction::onRun(std::function<void(int)> hook) {
    std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
}

// --- runtime

FakeCoreAIRuntime::FakeCoreAIRuntime() : processCache_(std::make_shared<FakeModelCache>()) {}

bool FakeCoreAIRuntime::isSupported() const {
    std::lock_guard lock(mutex_);
    return supported_;
}

void FakeCoreAIRuntime::setSupported(bool supported) {
    std::lock_guard lock(mutex_);
    supported_ = supported;
}

std::shared_ptr<AIModelCache> FakeCoreAIRuntime::cache(std::string_view appGroup) {
    std::lock_guard lock(mutex_);
    if (auto it = appGroupCaches_.find(appGroup); it != appGroupCaches_.end()) return it->second;
    return nullptr;
}

void FakeCoreAIRuntime::setAppGroupCache(std::string appGroup, std::shared_ptr<FakeModelCache> cache) {
    std::lock_guard lock(mutex_);
    appGroupCaches_.insert_or_assign(std::move(appGroup), std::move(cache));
}

// Replacing a model does not touch those already specialised, which hold their own copy of the
// description.
void FakeCoreAIRuntime::addModel(const std::filesystem::path& location, ModelDescription description) {
    std::lock_guard lock(mutex_);
    models_.insert_or_assign(location.string(), std::move(description));
}

// Adds to a queue from which specialize takes one error per call: with times 2 the next two calls
// for this path fail and the third goes on. Errors queued earlier for the path come first.
void FakeCoreAIRuntime::failSpecialization(const std::filesystem::path& location, AnyError error, int times) {
    std::lock_guard lock(mutex_);
    auto& failures = specializationFailures_[location.string()];
    for (int i = 0; i < times; ++i) failures.push_back(error);
}

std::vector<std::pair<std::filesystem::path, ComputeUnitKind>> FakeCoreAIRuntime::specializations() const {
    std::lock_guard lock(mutex_);
    return specializations_;
}

tl::expected<std::shared_ptr<AIModel>, AnyError> FakeCoreAIRuntime::specialize(const std::filesystem::path& location,
                                                                               const SpecializationOptions& options,
                                                                               AIModelCache& cache,
                                                                               ModelCachePolicy policy) {
    std::lock_guard lock(mutex_);
    // Recorded before a failure can return, so refused attempts are listed too. The cache is not
    // asked first, so a model it already holds is listed again.
    specializations_.emplace_back(location, options.preferredComputeUnitKind);
    if (auto it = specializationFailures_.find(location.string()); it != specializationFailures_.end() && !it->second.empty()) {
        AnyError error = it->second.front();
        it->second.erase(it->second.begin());
        return tl::unexpected(error);
    }
    auto model = models_.find(location.string());
    if (model == models_.end())
        return tl::unexpected(AnyError(CoreAIRuntimeFailure{CoreAIRuntimeError::modelUnreadable,
                                                            fmt::format("no model at {}", location.string())}));
    // insert takes the cache's lock while the runtime's is held; the cache does not call the
    // runtime, so the two cannot deadlock. Another kind of cache is left unchanged.
    if (policy == ModelCachePolicy::persistent)
        if (auto* fake = dynamic_cast<FakeModelCache*>(&cache)) fake->insert(location, options.preferredComputeUnitKind);
    return std::shared_ptr<AIModel>(std::make_shared<FakeModel>(model->second));
}

InferenceFunctionDescriptor FakeCoreAIRuntime::encoderDescriptor() {
    InferenceFunctionDescriptor d;
    d.inputs.emplace("input_features", array({1, 128, 3000}, NDArrayScalarType::float32));
    d.outputs.emplace("encoder_hidden_states", array({1, 2}, NDArrayScalarType::float32));
    return d;
}

InferenceFunctionDescriptor FakeCoreAIRuntime::decoderDescriptor(std::int64_t vocabularySize,
                                                                  NDArrayScalarType integerType) {
    InferenceFunctionDescriptor d;
    d.inputs.emplace("decoder_input_ids", array({1, 1}, integerType));
    d.inputs.emplace("cache_position", array({1}, integerType));
    d.inputs.emplace("encoder_hidden_states", array({1, 2}, NDArrayScalarType::float32));
    d.outputs.emplace("logits", array({1, 1, vocabularySize}, NDArrayScalarType::float32));
    // Positions 0 to 447 fit, and the decoder refuses 448 for lack of room. Half floats hold the
    // marks 0 and 1 exactly.
    for (int layer = 0; layer < 4; ++layer) {
        d.states.emplace_back(fmt::format("key_cache_{}", layer), array({1, 448}, NDArrayScalarType::float16));
        d.states.emplace_back(fmt::format("value_cache_{}", layer), array({1, 448}, NDArrayScalarType::float16));
    }
    return d;
}

} // namespace quillotte::platform
