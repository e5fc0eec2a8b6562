// Writes dictations into a store in batches until it is killed, for the
// crash tests:
//   quillotte-store-writer DATA_FOLDER BATCH_SIZE [PAUSE_BATCH]
// Every row of batch b, place r, has the identifier StoreWriter::identifier(b, r).
// After each save it prints "committed <b>". With PAUSE_BATCH it writes half
// of that batch into the open transaction, prints "flushed <b>" and waits
// (for the kill) with the batch uncommitted.
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/Store/DictationStore.h"
#include "DictationData/tools/StoreWriter.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    using namespace quillotte;
    if (argc < 3) return 2;
    const long size = std::strtol(argv[2], nullptr, 10);
    const long pauseBatch = argc > 3 ? std::strtol(argv[3], nullptr, 10) : -1;
    auto container = DictationStore::makeContainer(StoreConfiguration::local(), argv[1]);
    if (!container) return 3;
    auto context = ModelContext::make(*container);
    if (!context) return 4;
    for (long batch = 0; batch < 100000; ++batch) {
        for (long row = 0; row < size; ++row) {
            auto d = std::make_shared<Dictation>(StoreWriter::identifier(batch, row), Date{1000.0 + batch}, "2025-03-05",
                                                 "UTC");
            d->set(Dictation::rawTranscript, "batch " + std::to_string(batch) + " row " + std::to_string(row));
            d->set(Dictation::insertedText, std::string(200, 'x'));
            (*context)->insert(d);
            if (batch == pauseBatch && row == size / 2) {
                if (!(*context)->fetchCount<Dictation>()) return 5; // writes the pending rows
                std::printf("flushed %ld\n", batch);
                std::fflush(stdout);
                for (;;) ::pause();
            }
        }
        if (!(*context)->save()) return 6;
        std::printf("committed %ld\n", batch);
        std::fflush(stdout);
    }
    return 0;
}
