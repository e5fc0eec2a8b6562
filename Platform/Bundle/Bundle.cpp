/*
 * Finds an application folder and, where it exists, its share/quillotte resources; the running
 * program's folder is worked out from the path of its executable.
 */
#include "Platform/Bundle/Bundle.h"

#include <system_error>

namespace quillotte::platform {

std::optional<Bundle> Bundle::open(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return std::nullopt;
    Bundle bundle{folder, std::nullopt};
    const auto resources = folder / "share" / "quillotte";
    if (std::filesystem::is_directory(resources, ec)) bundle.resourceURL = resources;
    return bundle;
}

Bundle Bundle::main() {
    std::error_code ec;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    // /opt/q/bin/app gives /opt/q; when the link cannot be read, the working directory stands in.
    const auto prefix = ec ? std::filesystem::current_path(ec) : executable.parent_path().parent_path();
    if (auto bundle = open(prefix)) return *bundle;
    return Bundle{prefix, std::nullopt};
}

} // namespace quillotte::platform
