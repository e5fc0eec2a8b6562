#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillotte {

// Finding a table's rows in an SQLite file whose b-tree no longer leads to
// them (an interior page lost): every table leaf page of the file is read
// on its own, straight from the file's bytes, and the cells whose records
// have the table's columns are taken, each under its own key. Nothing here
// trusts a length the file gives: a cell, record or overflow chain that
// does not fit is no row.
namespace StorePageScan {

struct Blob {
    std::vector<std::uint8_t> bytes;
    friend bool operator==(const Blob&, const Blob&) = default;
};
using Value = std::variant<std::monostate, std::int64_t, double, std::string, Blob>;

struct Row {
    std::int64_t key = 0;
    // One value per column; the key column (a row key alias, stored as
    // nothing) holds the key.
    std::vector<Value> columns;
};

// What each column of the table may hold, as bits of `Kinds`. A column
// that holds reals reads a whole number stored as an integer as a real, as
// a REAL column does.
enum Kinds : std::uint8_t { null = 1, integer = 2, real = 4, text = 8, blob = 16 };
using Layout = std::vector<std::uint8_t>;

// The file's page size from its header; 0 when the header names none.
std::uint32_t pageSize(std::string_view file);

// The pages that belong to the b-trees of the tables rooted at `roots` (each
// page taken only as the kind of page its tree holds), and those on the
// free list: their cells are another table's or were deleted.
std::set<std::uint32_t> pagesHeldElsewhere(std::string_view file, const std::vector<std::uint32_t>& roots);

// Whether the page is a table leaf every cell of which decodes to `layout`.
bool leafFits(std::string_view file, std::uint32_t page, const Layout& layout);

// The rows of every table leaf page but `skipped` whose records have
// exactly `layout`'s columns, each of a kind its column allows, with the
// key column (the first) stored as nothing. A cell that does not decode
// whole (one whose overflow chain is broken too) is left out; a key found
// on two pages is taken once, from the first.
std::vector<Row> tableRows(std::string_view file, const Layout& layout, const std::set<std::uint32_t>& skipped = {});

} // namespace StorePageScan

} // namespace quillotte
