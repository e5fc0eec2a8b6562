// The store's open and salvage on a valid store of 40 dictations patched by
// the input: each four bytes are a place in the store file (three bytes,
// taken modulo its size) and a byte to put there. A store that does not
// open whole is set aside and carried; one that does is carried once more,
// as a repair does. Neither may hang or crash; every row that a plain read
// of the damaged file still gives as it was stored must be carried as it
// was, and what the user is told must be what was carried and lost.

#include "DictationData/tools/DamagedStore.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace quillotte;
using namespace quillotte::damagedstore;

// Every row the plain read of the damaged file gave as stored reads the same
// from the store now, and the count told is the rows the store now holds
// and, unless it said the rest could not be counted, the rows lost beside
// them.
void checkCarried(const Rows& readable, const std::filesystem::path& file,
                  const std::optional<StoreRecovery::Carried>& told) {
    const Seed& s = seed();
    const Rows now = plainRead(file);
    for (const auto& [key, cells] : readable)
        if (auto stored = s.rows.find(key); stored != s.rows.end() && stored->second == cells)
            if (auto carried = now.find(key); carried == now.end() || carried->second != cells) std::abort();
    if (!told) return;
    if (told->rows != static_cast<std::int64_t>(now.size())) std::abort();
    if (!told->uncounted && told->rows + told->unreadable != storedDictations) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Seed& s = seed();
    std::string synced = s.synced;
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
        const std::size_t at =
            ((std::size_t{data[i]} << 16) | (std::size_t{data[i + 1]} << 8) | data[i + 2]) % synced.size();
        synced[at] = static_cast<char>(data[i + 3]);
    }
    const std::filesystem::path folder = scratchFolder();
    std::filesystem::create_directories(folder / "Store");
    writeFile(folder / "plain.sqlite", synced);
    const Rows readable = plainRead(folder / "plain.sqlite");
    const auto file = folder / "Store" / "Synced.sqlite";
    writeFile(file, synced);
    writeFile(folder / "Store" / "Local.sqlite", s.local);
    const Opened opened = openAsTheApplicationDoes(folder);
    if (opened.opened) {
        checkCarried(readable, file, opened.carried);
        // Carried once more, as a repair does: nothing more is lost.
        const Rows before = plainRead(file);
        auto container = DictationStore::makeContainer(StoreConfiguration::local(), folder);
        if (container) {
            const ModelConfiguration configuration = (*container)->configurations().front();
            const Uuid identifier = (*container)->stores().front().identifier;
            container->reset();
            auto repaired =
                StoreSalvage::repairIfDamaged(file, configuration, 1, identifier, StoreSalvage::Check::always);
            if (repaired && *repaired && (*repaired)->carried && plainRead(file) != before) std::abort();
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
