#pragma once

#include "DictationData/Records/DictationDraft.h"

#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Support/AnyError.h"
#include "DictationCore/Support/Uuid.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace quillotte {

class HistoryStore;

// Dictations whose text is delivered before their history row is
// committed, kept in a file beside the store until it is, so that a process
// ended in between (killed, crashed) loses no row: the next start writes
// what the file still holds. An entry is one line appended by one write,
// with no sync on the dictation's road: what was written outlives the
// process, which is what this guards against. Thread-safe.
class PendingDictationJournal {
public:
    // Reads what an earlier process left unsettled; the file is made when
    // first needed.
    explicit PendingDictationJournal(std::filesystem::path file);
    ~PendingDictationJournal();
    PendingDictationJournal(const PendingDictationJournal&) = delete;
    PendingDictationJournal& operator=(const PendingDictationJournal&) = delete;

    // Before the text is delivered, and again with the row as it is written:
    // the later draft of an identifier is the one kept. A failure is logged;
    // the dictation goes on.
    void hold(const DictationDraft& draft);
    // The row is in the store. Once nothing is held the file is emptied.
    void settle(const Uuid& identifier);
    // What an earlier process held and never settled, oldest first; a line
    // cut short by the end of that process is skipped.
    std::vector<DictationDraft> unsettled() const;
    // How many held rows never reached the file (a full disk, a folder that
    // cannot be written) and are not settled: they are lost if the process
    // ends before the store takes them.
    std::size_t unwrittenCount() const;

    // Records each unsettled draft the store does not hold yet, and settles
    // it; answers how many were written. A draft the store refuses stays held.
    static Task<tl::expected<std::int64_t, AnyError>> writeUnsettled(std::shared_ptr<PendingDictationJournal> journal,
                                                                     std::shared_ptr<HistoryStore> store);

private:
    bool appendLine(const std::string& line);

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    int fd_ = -1;
    std::set<Uuid> held_;
    std::set<Uuid> unwritten_;
    std::vector<DictationDraft> unsettled_;
};

} // namespace quillotte
