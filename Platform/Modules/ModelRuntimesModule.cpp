/*
 * Finds the module file, opens it and asks its exported function for the table of makers, turning
 * each failure into a sentence for the log.
 */
#include "Platform/Modules/ModelRuntimesModule.h"

#include <dlfcn.h>

#include <cstdlib>
#include <system_error>

namespace quillotte::platform {

namespace fs = std::filesystem;

std::vector<fs::path> ModelRuntimesModule::candidates() {
    // A variable that is set but empty counts as unset.
    if (const char* given = std::getenv(fileVariable); given && *given) return {fs::path(given)};
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const fs::path folder = program.parent_path();
    // For a program /opt/q/bin/app these are /opt/q/bin/ and then /opt/q/lib/quillotte/, each with
    // fileName.
    return {folder / fileName, folder.parent_path() / "lib" / "quillotte" / fileName};
}

tl::expected<const ModelRuntimesEntry*, std::string>
ModelRuntimesModule::load(const std::vector<fs::path>& candidates) {
    std::string looked;
    // Only a missing file moves the search on; one that exists but does not load ends it with its
    // own error.
    for (const fs::path& file : candidates) {
        std::error_code error;
        if (!fs::is_regular_file(file, error)) {
            looked += (looked.empty() ? "" : ", ") + file.string();
            continue;
        }
        // Every symbol bound now: a module that does not fit this program
        // fails here, with the symbol it misses, not at its first call.
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* reason = dlerror();
            return tl::unexpected("the module " + file.string() + " does not load: " + (reason ? reason : "unknown"));
        }
        using EntryFunction = const ModelRuntimesEntry* (*)();
        auto function = reinterpret_cast<EntryFunction>(dlsym(handle, modelRuntimesEntrySymbol));
        if (!function) {
            dlclose(handle);
            return tl::unexpected("the module " + file.string() + " has no " + modelRuntimesEntrySymbol);
        }
        // The handle is left open on purpose: the table and the makers it points to live in the
        // module.
        return function();
    }
    return tl::unexpected(std::string("the module ") + fileName + " is not installed (looked for " +
                          (looked.empty() ? std::string("nowhere: the program's folder is not known") : looked) + ")");
}

} // namespace quillotte::platform
