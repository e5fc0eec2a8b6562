/*
 * Puts the makers of the Whisper, model hub and language model objects into one constant table and
 * hands out its address, to a linked program or through an exported C function.
 */
#include "Platform/Modules/ModelRuntimesEntry.h"

#include "Platform/Modules/ModelRuntimes.h"

namespace quillotte::platform {
namespace {

std::shared_ptr<WhisperFacility> makeWhisperFacility(WhisperCppFacility::Options options) {
    return WhisperCppFacility::create(options);
}

tl::expected<std::unique_ptr<WhisperModelHub>, WhisperFailure>
makeWhisperModelHub(CurlWhisperModelHub::Settings settings) {
    auto hub = CurlWhisperModelHub::create(std::move(settings));
    if (!hub) return tl::unexpected(hub.error());
    // Handed over as the interface, so that this function's type matches the table's pointer.
    return std::unique_ptr<WhisperModelHub>(std::move(*hub));
}

std::shared_ptr<LanguageModel> makeLanguageModel(LlamaLanguageModel::Options options) {
    return LlamaLanguageModel::make(std::move(options));
}

constexpr ModelRuntimesEntry entry{ModelRuntimesEntry::currentVersion, makeWhisperFacility, makeWhisperModelHub,
                                   makeLanguageModel};

} // namespace

std::shared_ptr<ModelRuntimes> linkedModelRuntimes() {
    return std::make_shared<ModelRuntimes>(
        []() -> tl::expected<const ModelRuntimesEntry*, std::string> { return &entry; }, "linked");
}

} // namespace quillotte::platform

// C linkage keeps the name unmangled, so dlsym finds it by modelRuntimesEntrySymbol; default
// visibility exports it even from a library built with hidden symbols.
extern "C" __attribute__((visibility("default"))) const quillotte::platform::ModelRuntimesEntry*
quillotte_model_runtimes_entry() {
    return &quillotte::platform::entry;
}
