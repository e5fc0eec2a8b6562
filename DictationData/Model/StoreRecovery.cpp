/*
 * Words what the user reads after a store was set aside. message() chooses by reason, and where
 * rows were carried over it lets carriedText end the sentence, so that clause starts in lower case
 * and brings its own full stop. The text follows from the counts and flags alone, and the file is
 * named without its folder.
 */
#include "DictationData/Model/StoreRecovery.h"

#include <fmt/format.h>

namespace quillotte {

namespace {

// What was carried into the new store and what was lost, as one clause.
std::string carriedText(const StoreRecovery::Carried& carried) {
    const std::int64_t rows = carried.rows;
    // Zero counts mean an empty store only while uncounted is false; with it set, the same zeros
    // mean that nothing could be read.
    if (rows == 0 && !carried.uncounted && carried.unreadable == 0)
        return "started a new one; it held no records, so nothing was lost.";
    if (!carried.uncounted && carried.unreadable == 0)
        return rows == 1 ? "carried its 1 record into a new one."
                         : fmt::format("carried all {} records into a new one.", rows);
    if (rows == 0) {
        if (carried.uncounted) return "started a new one; none of its records could be read.";
        if (carried.unreadable == 1) return "started a new one; its 1 record could not be read.";
        return fmt::format("started a new one; none of its {} records could be read.", carried.unreadable);
    }
    // Some rows read and some did not: 5 rows with 2 unreadable gives "carried the 5 records that
    // still read into a new one; 2 could not be read."
    const std::string read = rows == 1 ? "carried the 1 record that still reads into a new one; "
                                       : fmt::format("carried the {} records that still read into a new one; ", rows);
    // Once rows were lost uncounted, unreadable is only a lower bound, so no number is given.
    if (carried.uncounted) return read + "the rest could not be read.";
    return read + fmt::format("{} could not be read.", carried.unreadable);
}

} // namespace

std::string StoreRecovery::message() const {
    const std::string kept = movedTo.filename().string();
    switch (reason) {
    case Reason::newerVersion:
        return fmt::format("Quillotte's data was saved by a newer version, so this one set it aside as {} and "
                           "started afresh. Update Quillotte to get it back.",
                           kept);
    case Reason::damaged:
    case Reason::notADatabase: // a first page lost reads as no database
        if (!carried) break;
        // Rows to be made again are counted in remade, not in unreadable, so nothing counts as
        // lost here. carriedText is not used: with 0 rows it would say the store held no records.
        if (carried->hasRemade() && !carried->uncounted && carried->unreadable == 0) {
            if (carried->rows == 0)
                return fmt::format("Quillotte found its data damaged. It set the file aside as {} and made its "
                                   "figures again from the history; nothing was lost.",
                                   kept);
            return fmt::format("Quillotte found its data damaged. It set the file aside as {}, {} and made its "
                               "figures again from the history; nothing was lost.",
                               kept,
                               carried->rows == 1
                                   ? std::string("carried its 1 record into a new one")
                                   : fmt::format("carried all {} records into a new one", carried->rows));
        }
        if (carried->hasRemade())
            return fmt::format("Quillotte found its data damaged. It set the file aside as {} and {} Its figures "
                               "are made again from the history.",
                               kept, carriedText(*carried));
        return fmt::format("Quillotte found its data damaged. It set the file aside as {} and {}", kept,
                           carriedText(*carried));
    case Reason::foreignContents:
        break;
    }
    return fmt::format("Quillotte could not read its data, so it set the file aside as {} and started afresh.", kept);
}

} // namespace quillotte
