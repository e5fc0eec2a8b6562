// The page scan on any bytes as a store file: it reads every table leaf
// page and follows overflow chains, so no length, page number or cell
// pointer in the input may make it read past the bytes, hang or crash. The
// rows it gives have the layout's columns, each key once.

#include "DictationData/Model/StorePageScan.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

using namespace quillotte::StorePageScan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const Layout layouts[] = {
        {Kinds::null, Kinds::text, Kinds::real | Kinds::integer | Kinds::null, Kinds::blob | Kinds::null},
        {Kinds::null, Kinds::blob, Kinds::real | Kinds::integer, Kinds::text, Kinds::integer},
    };
    const std::set<std::uint32_t> held = pagesHeldElsewhere(file, {1, 2, 3, 0xffffffffu});
    for (const Layout& layout : layouts) {
        std::set<std::int64_t> keys;
        for (const Row& row : tableRows(file, layout, held)) {
            if (row.columns.size() != layout.size() || !keys.insert(row.key).second) std::abort();
            (void)leafFits(file, 2, layout);
        }
    }
    return 0;
}
