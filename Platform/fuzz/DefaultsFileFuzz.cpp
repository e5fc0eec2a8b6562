// The settings file on any bytes: it is read, or set aside as unreadable,
// and a value written afterwards reads back.

#include "Platform/Defaults/JsonFileUserDefaults.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillotte::platform;
    std::string pattern = (std::filesystem::temp_directory_path() / "quillotte-fuzz-XXXXXX").string();
    // mkdtemp writes the real name over the X's, so the path is taken from the string only after
    // this call.
    if (!mkdtemp(pattern.data())) std::abort();
    const std::filesystem::path folder = pattern;
    {
        // The stream lives in its own block: closing it flushes the bytes before the store opens
        // the file.
        std::ofstream out(folder / "defaults.json", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        auto defaults = JsonFileUserDefaults::open(folder / "defaults.json");
        for (const std::string& key : defaults->allKeys()) (void)defaults->value(key);
        // Even after unreadable input the store has to accept a write. Aborting is how the fuzzer
        // learns of a broken promise.
        if (!defaults->setValue("fuzz.written", DefaultsValue(true))) std::abort();
        const auto back = defaults->value("fuzz.written");
        if (!back || !(*back == DefaultsValue(true))) std::abort();
    }
    (void)JsonFileUserDefaults::takeFilesMovedAside();
    // With an error code a failed removal does not throw, which would end the run as a crash.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
