#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace quillotte {

// A store file that could not be opened as a store and was moved aside
// (never written over) before a new, empty store was made in its place.
struct StoreRecovery {
    enum class Reason {
        notADatabase,    // not an SQLite file at all
        damaged,         // truncated, pages or a header that do not read, or a damaged log
        newerVersion,    // written by a newer build of the application
        foreignContents, // a database, but not this application's store
    };

    std::string configurationName;
    std::filesystem::path originalFile;
    std::filesystem::path movedTo;
    Reason reason = Reason::damaged;
    // Set when the rows that still read were carried into the new store.
    struct Carried {
        std::int64_t rows = 0;
        std::int64_t unreadable = 0; // rows found that could not be read
        bool uncounted = false;      // rows were lost that could not be counted (a file cut short)
        // Rows of the classes made again from other stored data that did not
        // read (counted, or some past a cut): made again, not lost.
        std::int64_t remade = 0;
        bool remadeUncounted = false;
        bool hasRemade() const { return remade > 0 || remadeUncounted; }
        // The same where the rows that were to be made again cannot be (the
        // data they are made from is gone, or making them failed): lost.
        Carried remadeLost() const {
            return Carried{rows, unreadable + remade, uncounted || remadeUncounted, 0, false};
        }
        friend bool operator==(const Carried&, const Carried&) = default;
    };
    std::optional<Carried> carried;

    // What the user is told.
    std::string message() const;
};

template <>
struct EnumTable<StoreRecovery::Reason> {
    using R = StoreRecovery::Reason;
    static constexpr std::array entries{EnumEntry{R::notADatabase, "notADatabase"}, EnumEntry{R::damaged, "damaged"},
                                        EnumEntry{R::newerVersion, "newerVersion"},
                                        EnumEntry{R::foreignContents, "foreignContents"}};
};

} // namespace quillotte
