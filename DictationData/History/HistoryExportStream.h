#pragma once

#include "DictationData/Records/DictationRecord.h"
#include "DictationData/Records/HistoryExportFormat.h"
#include "DictationData/Records/StoreError.h"

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Calendar/TimeZone.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace quillotte {

// The same document HistoryExport::render makes, written a page of records
// at a time so that a long history never sits in memory whole: begin(),
// then page() for every page in order, then end(); the texts joined are the
// document. `total` is the number of records all pages hold (the Markdown
// header names it). Pure; one thread at a time.
class HistoryExportStream {
public:
    HistoryExportStream(HistoryExportFormat format, std::int64_t total, Date exportedAt, TimeZone zone);

    std::string begin();
    // Errors: exportFailed when a JSON element cannot be made.
    [[nodiscard]] tl::expected<std::string, StoreError> page(const std::vector<DictationRecord>& records);
    std::string end();
    // Records written so far.
    std::int64_t written() const { return written_; }

private:
    HistoryExportFormat format_;
    std::int64_t total_;
    Date exportedAt_;
    TimeZone zone_;
    std::string previousDay_;
    std::int64_t written_ = 0;
};

} // namespace quillotte
