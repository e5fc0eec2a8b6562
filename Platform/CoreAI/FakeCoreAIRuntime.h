#pragma once

#include "Platform/CoreAI/CoreAIRuntime.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace quillotte::platform {

// An in-memory model cache. Failures of each operation can be scripted.
class FakeModelCache final : public AIModelCache {
public:
    tl::expected<bool, AnyError> contains(const std::filesystem::path& location,
                                          const SpecializationOptions& options) const override;
    tl::expected<void, AnyError> deleteEntry(const std::filesystem::path& location,
                                             const SpecializationOptions& options) override;
    tl::expected<void, AnyError> deleteEntries(const std::filesystem::path& location) override;

    void insert(const std::filesystem::path& location, ComputeUnitKind kind);
    bool holds(const std::filesystem::path& location, ComputeUnitKind kind) const;
    std::size_t size() const;

    // Every later call of that operation fails with the error.
    void failContains(AnyError error);
    void failDeleteEntry(AnyError error);
    void failDeleteEntries(AnyError error);

private:
    mutable std::mutex mutex_;
    std::set<std::pair<std::string, ComputeUnitKind>> entries_;
    std::optional<AnyError> containsError_, deleteEntryError_, deleteEntriesError_;
};

// A scripted encoder: each run writes [window index, sum of the features]
// into the first two elements of its float32 output "encoder_hidden_states".
class FakeEncoderFunction final : public InferenceFunction {
public:
    tl::expected<void, AnyError> run(const InferenceInputs& inputs, InferenceViews& states, InferenceViews& outputViews,
                                     std::stop_token stop) override;

    int runs() const;
    // The sum of the features each run was given, in order.
    std::vector<double> featureSums() const;
    // The run with this index (0 first) fails with the error.
    void failRun(int index, AnyError error);

private:
    mutable std::mutex mutex_;
    int runs_ = 0;
    std::vector<double> featureSums_;
    std::map<int, AnyError> failures_;
};

// A scripted decoder with a cache like a real export's: each run marks
// index `cache_position` of every state as filled, and a state that still
// holds entries at or past the position (a cache not cleared since an
// earlier attempt) fails the run with runFailed "stale cache entries at or
// past position N", where a real model would attend to them. The logits
// come from the script.
class FakeDecoderFunction final : public InferenceFunction {
public:
    struct Step {
        int run = 0;             // runs of this function so far
        int attempt = 0;         // runs at position 0 so far, minus one
        int position = 0;
        std::vector<std::int32_t> sequence; // the tokens fed at positions 0 ... position
        float window = 0;        // the first element of the encoder output given
    };
    using Script = std::function<std::vector<float>(const Step&)>;

    explicit FakeDecoderFunction(Script script) : script_(std::move(script)) {}

    tl::expected<void, AnyError> run(const InferenceInputs& inputs, InferenceViews& states, InferenceViews& outputViews,
                                     std::stop_token stop) override;

    int runs() const;
    // The token fed at every run, in order.
    std::vector<std::int32_t> fedTokens() const;
    void failRun(int index, AnyError error);
    // Called at the start of every run, before anything is read (a test can cancel there).
    void onRun(std::function<void(int run)> hook);

private:
    mutable std::mutex mutex_;
    Script script_;
    int runs_ = 0;
    int attempts_ = 0;
    std::vector<std::int32_t> fed_;
    std::vector<std::int32_t> sequence_;
    std::map<int, AnyError> failures_;
    std::function<void(int)> hook_;
};

// A runtime whose models are registered by location. Specialisation marks
// the cache (persistent policy) and can be made to fail.
class FakeCoreAIRuntime final : public CoreAIRuntime {
public:
    struct ModelDescription {
        std::optional<InferenceFunctionDescriptor> descriptor; // of "main"
        std::shared_ptr<InferenceFunction> function;          // what loadFunction("main") gives; null: none
        std::optional<AnyError> loadFunctionError;
    };

    static std::shared_ptr<FakeCoreAIRuntime> make() { return std::shared_ptr<FakeCoreAIRuntime>(new FakeCoreAIRuntime); }

    bool isSupported() const override;
    std::shared_ptr<AIModelCache> defaultCache() override { return processCache_; }
    std::shared_ptr<AIModelCache> cache(std::string_view appGroup) override;
    tl::expected<std::shared_ptr<AIModel>, AnyError> specialize(const std::filesystem::path& location,
                                                                const SpecializationOptions& options,
                                                                AIModelCache& cache, ModelCachePolicy policy) override;

    void setSupported(bool supported);
    void addModel(const std::filesystem::path& location, ModelDescription description);
    // The next `times` specialisations of the location fail with the error.
    void failSpecialization(const std::filesystem::path& location, AnyError error, int times = 1);
    void setAppGroupCache(std::string appGroup, std::shared_ptr<FakeModelCache> cache);
    const std::shared_ptr<FakeModelCache>& processCache() const { return processCache_; }
    // The locations specialised, in order, with the kind asked for.
    std::vector<std::pair<std::filesystem::path, ComputeUnitKind>> specializations() const;

    // The standard pair's signatures: features [1, 128, 3000] float32 in,
    // an encoding of [1, 2] float32 out; ids [1, 1] and position [1] int32
    // (or int64), logits [1, 1, vocabulary] float32, eight float16 states of
    // [1, 448].
    static InferenceFunctionDescriptor encoderDescriptor();
    static InferenceFunctionDescriptor decoderDescriptor(std::int64_t vocabularySize,
                                                         NDArrayScalarType integerType = NDArrayScalarType::int32);

private:
    FakeCoreAIRuntime();

    mutable std::mutex mutex_;
    bool supported_ = true;
    std::shared_ptr<FakeModelCache> processCache_;
    std::map<std::string, std::shared_ptr<FakeModelCache>, std::less<>> appGroupCaches_;
    std::map<std::string, ModelDescription> models_;
    std::map<std::string, std::vector<AnyError>> specializationFailures_;
    std::vector<std::pair<std::filesystem::path, ComputeUnitKind>> specializations_;
};

} // namespace quillotte::platform
