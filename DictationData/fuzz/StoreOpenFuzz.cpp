// The store's open and salvage on a valid store of 40 dictations patched by
// the input: each four bytes are a place in the store file (three bytes,
// taken modulo its size) and a byte to put there. A store that does not
// open whole is set aside and carried; one that does is carried once more,
// as a repair does. Neither may hang, crash, or carry more rows than the
// store held.

#include "DictationData/History/DictationRows.h"
#include "DictationData/Model/ModelContainer.h"
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Model/StoreSalvage.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/Store/DictationStore.h"

#include "DictationCore/Calendar/TimeZone.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

using namespace quillotte;

constexpr int storedDictations = 40;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::filesystem::path scratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillotte-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

struct Seed {
    std::filesystem::path folder;
    std::string synced, local;
};

// The store as the application leaves it after 40 dictations over 20 days.
const Seed& seed() {
    static const Seed made = [] {
        Seed s{scratchFolder(), {}, {}};
        {
            auto container = DictationStore::makeContainer(StoreConfiguration::local(), s.folder);
            if (!container) std::abort();
            auto context = ModelContext::make(*container);
            if (!context) std::abort();
            for (int i = 0; i < storedDictations; ++i) {
                DictationDraft draft;
                draft.identifier = Uuid::random();
                draft.createdAt = Date{731'000'000.0 + 43'200.0 * i};
                draft.timeZone = TimeZone::utc();
                draft.rawTranscript = "dictation number " + std::to_string(i) + " about the meeting on thursday";
                draft.cleanedText = draft.rawTranscript;
                draft.insertedText = draft.rawTranscript;
                draft.targetBundleIdentifier = "org.kde.kate";
                draft.insertionStrategy = "paste";
                draft.holdDuration = seconds(6);
                draft.speechDuration = seconds(5);
                if (!DictationRows::record(**context, draft)) std::abort();
            }
        }
        s.synced = readFile(s.folder / "Store" / "Synced.sqlite");
        s.local = readFile(s.folder / "Store" / "Local.sqlite");
        std::error_code ec;
        std::filesystem::remove_all(s.folder, ec);
        return s;
    }();
    return made;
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
    writeFile(folder / "Store" / "Synced.sqlite", synced);
    writeFile(folder / "Store" / "Local.sqlite", s.local);
    {
        auto container = DictationStore::makeContainer(StoreConfiguration::local(), folder);
        if (container) {
            const ModelConfiguration configuration = (*container)->configurations().front();
            const Uuid identifier = (*container)->stores().front().identifier;
            for (const StoreRecovery& recovery : (*container)->recoveries())
                if (recovery.carried && recovery.carried->rows > storedDictations) std::abort();
            container->reset();
            auto repaired = StoreSalvage::repairIfDamaged(folder / "Store" / "Synced.sqlite", configuration, 1,
                                                          identifier, StoreSalvage::Check::always);
            if (repaired && *repaired && (*repaired)->carried && (*repaired)->carried->rows > storedDictations)
                std::abort();
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
