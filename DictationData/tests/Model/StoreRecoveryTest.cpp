/*
 * Checks the sentence StoreRecovery::message() builds from the counts of a recovery. The table
 * pairs sets of counts with the end of the sentence they should give; the loop puts the fixed
 * beginning in front and compares the whole text.
 */
#include "DictationData/Model/StoreRecovery.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// carried is filled in the order rows, unreadable and a flag. With the flag set the text gives no
// number of losses: {1, 3, true} says "the rest", not 3.
struct Told {
    StoreRecovery::Carried carried;
    const char* says; // after "It set the file aside as <name> and "
};

// clang-format off
const Told told[] = {
    {{40, 0, false}, "carried all 40 records into a new one."},
    {{1, 0, false},  "carried its 1 record into a new one."},
    {{39, 1, false}, "carried the 39 records that still read into a new one; 1 could not be read."},
    {{1, 40, false}, "carried the 1 record that still reads into a new one; 40 could not be read."},
    {{0, 40, false}, "started a new one; none of its 40 records could be read."},
    {{0, 1, false},  "started a new one; its 1 record could not be read."},
    {{12, 0, true},  "carried the 12 records that still read into a new one; the rest could not be read."},
    {{1, 3, true},   "carried the 1 record that still reads into a new one; the rest could not be read."},
    {{0, 2, true},   "started a new one; none of its records could be read."},
};
// clang-format on

TEST(StoreRecovery, TellsWhatWasCarriedAndLostInWordsThatFitTheCounts) {
    for (const Told& t : told) {
        // message() names only the last part of the path the file was moved to, so "/data/" must
        // not appear in the expected text.
        StoreRecovery recovery{"Synced", "/data/Synced.sqlite", "/data/Synced.sqlite.unreadable-1",
                               StoreRecovery::Reason::damaged, t.carried};
        EXPECT_EQ(recovery.message(), std::string("Quillotte found its data damaged. It set the file aside as "
                                                  "Synced.sqlite.unreadable-1 and ") +
                                          t.says)
            << t.carried.rows << " carried, " << t.carried.unreadable << " lost";
    }
}

} // namespace
} // namespace quillotte
