// Writes keys into a defaults file as fast as it can, for the tests of
// writers in two processes:
//   quillotte-defaults-writer FILE PREFIX COUNT
// sets PREFIX.k<i> to the int i and "shared" to the string PREFIX-<i> for
// each i below COUNT; exits 0 when every write succeeded.
#include "Platform/Defaults/JsonFileUserDefaults.h"

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    using namespace quillotte::platform;
    if (argc != 4) return 2;
    const std::string prefix = argv[2];
    const long count = std::strtol(argv[3], nullptr, 10);
    const auto defaults = JsonFileUserDefaults::open(argv[1]);
    int failures = 0;
    for (long i = 0; i < count; ++i) {
        if (!defaults->setValue(prefix + ".k" + std::to_string(i), DefaultsValue(std::int64_t{i}))) ++failures;
        if (!defaults->setValue("shared", DefaultsValue(prefix + "-" + std::to_string(i)))) ++failures;
    }
    return failures == 0 ? 0 : 1;
}
