#pragma once

#include "Platform/LanguageModel/LanguageModel.h"
#include "Platform/LanguageModel/LlamaLanguageModel.h"
#include "Platform/Whisper/CurlWhisperModelHub.h"
#include "Platform/Whisper/WhisperCppFacility.h"
#include "Platform/Whisper/WhisperModelHub.h"

#include <tl/expected.hpp>

#include <memory>

namespace quillotte::platform {

// What the model runtimes module offers: the makers of the objects that run
// whisper.cpp, llama.cpp and the model hub's HTTPS client, which only that
// module links. The program holds none of those libraries, so a start that
// uses neither a Whisper engine nor a language model maps none of them; the
// module is loaded when one is first used (ModelRuntimes).
//
// The module is built with the same compiler and standard library as the
// program and resolves our own code against the program's exported symbols,
// so the objects it makes share the program's task runtime and log.
struct ModelRuntimesEntry {
    // Raised when a maker's signature changes, so that a stale module is
    // refused instead of called.
    static constexpr int currentVersion = 1;

    int version = currentVersion;
    std::shared_ptr<WhisperFacility> (*whisperFacility)(WhisperCppFacility::Options) = nullptr;
    // Errors: those of CurlWhisperModelHub::create.
    tl::expected<std::unique_ptr<WhisperModelHub>, WhisperFailure> (*whisperModelHub)(CurlWhisperModelHub::Settings) =
        nullptr;
    std::shared_ptr<LanguageModel> (*languageModel)(LlamaLanguageModel::Options) = nullptr;
};

// The symbol the module exports; the function returns its table.
inline constexpr const char* modelRuntimesEntrySymbol = "quillotte_model_runtimes_entry";

class ModelRuntimes;

// The runtimes of a program that links them (tests, tools): the table of
// this program's own quillotte_model_runtimes_entry.
std::shared_ptr<ModelRuntimes> linkedModelRuntimes();

} // namespace quillotte::platform

extern "C" const quillotte::platform::ModelRuntimesEntry* quillotte_model_runtimes_entry();
