/*
 * Reads table rows straight from the bytes of a SQLite file, without the library, so that rows can
 * be found even where the trees leading to them are broken. Geometry works out page size and page
 * count, payloadOf gathers a cell's bytes across overflow pages, and decodeRecord accepts them
 * only if they match the expected column layout. pagesHeldElsewhere collects the pages of given
 * trees and of the free list, in the form tableRows takes as the pages to skip. Sizes and offsets
 * come from the file and may be nonsense, so they are held against page and file limits before
 * use.
 */
#include "DictationData/Model/StorePageScan.h"

#include <bit>
#include <vector>

namespace quillotte {

namespace {

constexpr std::uint8_t interiorTable = 0x05, leafTable = 0x0d;
// Deeper than any b-tree of a file this size can be.
constexpr int deepest = 40;

// Does no bounds check of its own: the caller must know that `at` + `width` lies within `bytes`.
// The two bytes 10 00 in hex give 4096.
std::uint32_t bigEndian(std::string_view bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// A varint that ends before `end`.
bool readVarint(std::string_view bytes, std::size_t& at, std::size_t end, std::uint64_t& value) {
    value = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= end) return false;
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        // Eight bytes give seven bits each and the ninth gives all eight, 64 in total. A short
        // one: 81 00 in hex is 1 * 128 + 0 = 128.
        if (i == 8) {
            value = (value << 8) | byte;
            return true;
        }
        value = (value << 7) | (byte & 0x7f);
        if (!(byte & 0x80)) return true;
    }
    return true;
}

// A `pageSize` of 0 marks a file that cannot be read as a database; `pages` is then 0 too, so
// holds() refuses every page.
struct Geometry {
    std::uint32_t pageSize = 0, usable = 0, pages = 0;
    explicit Geometry(std::string_view file) {
        pageSize = StorePageScan::pageSize(file);
        if (pageSize == 0) return;
        // Byte 20 of the file header is the space kept free at the end of each page; cell content
        // must end before it.
        const std::uint32_t reserved = static_cast<unsigned char>(file[20]);
        usable = pageSize - reserved;
        if (usable < 480) {
            pageSize = 0;
            return;
        }
        // A last page that is cut short is not counted: 10000 bytes at 4096 a page make 2 pages.
        // Thus a page that holds() accepts lies in the file to its last byte.
        const std::size_t whole = file.size() / pageSize;
        pages = whole > 0xffffffffu ? 0xffffffffu : static_cast<std::uint32_t>(whole);
    }
    // Pages count from 1, so the 0 that ends a chain in the file is refused as well.
    bool holds(std::uint64_t page) const { return page >= 1 && page <= pages; }
    std::size_t base(std::uint32_t page) const { return std::size_t(page - 1) * pageSize; }
    // Where the b-tree header of a page begins (the first page holds the file header first).
    std::size_t header(std::uint32_t page) const { return base(page) + (page == 1 ? 100 : 0); }
};

// The whole payload of a table leaf cell, its overflow chain followed;
// false when it does not fit the page or its chain is broken.
bool payloadOf(std::string_view file, const Geometry& g, std::uint32_t page, std::size_t cell, std::int64_t& key,
               std::string& payload) {
    const std::size_t end = g.base(page) + g.usable;
    std::size_t at = cell;
    std::uint64_t size = 0, rowid = 0;
    if (!readVarint(file, at, end, size) || !readVarint(file, at, end, rowid)) return false;
    // No payload is longer than every page of the file.
    if (size > std::uint64_t(g.pages) * g.usable) return false;
    // Row keys are signed: a negative one is stored as a nine-byte varint and comes back through
    // this cast.
    key = static_cast<std::int64_t>(rowid);
    // SQLite's rule for how much of a long payload stays in the leaf. With 4096 usable bytes,
    // `most` is 4061 and `least` 489. A payload of 5000 gives k = 489 + 4511 % 4092 = 908, so 908
    // bytes stay and 4092 fill one overflow page. For 4500, k is 4500, above `most`, so 489 stay
    // and 4011 move out.
    const std::uint64_t u = g.usable, most = u - 35, least = (u - 12) * 32 / 255 - 23;
    std::uint64_t local = size;
    if (size > most) {
        const std::uint64_t k = least + (size - least) % (u - 4);
        local = k <= most ? k : least;
    }
    if (at + local > end) return false;
    payload.assign(file.substr(at, local));
    if (local == size) return true;
    if (at + local + 4 > end) return false;
    std::uint32_t next = bigEndian(file, at + local, 4);
    std::uint64_t left = size - local;
    // Each overflow page holds u - 4 bytes: a chain longer than needed, or
    // one that comes round, is broken.
    for (std::uint64_t hops = 0; left > 0; ++hops) {
        if (!g.holds(next) || next == page || hops > size / (u - 4) + 1) return false;
        const std::size_t base = g.base(next);
        const std::uint64_t take = left < u - 4 ? left : u - 4;
        payload.append(file.substr(base + 4, take));
        left -= take;
        next = bigEndian(file, base, 4);
    }
    return true;
}

std::int64_t signedValue(std::string_view bytes, std::size_t at, int width) {
    // Starts from all ones when the top bit is set, so the shifts extend the sign: the single byte
    // ff gives -1, and 7f gives 127. `width` must be at least 1, since the first byte is read
    // regardless.
    std::uint64_t value = static_cast<unsigned char>(bytes[at]) & 0x80 ? ~std::uint64_t{0} : 0;
    for (int i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return static_cast<std::int64_t>(value);
}

// The record's values, when it has exactly the layout's columns, each of
// a kind its column takes, and its header and body fill the payload.
bool decodeRecord(std::string_view record, const StorePageScan::Layout& layout,
                  std::vector<StorePageScan::Value>& out) {
    using namespace StorePageScan;
    std::size_t at = 0;
    std::uint64_t headerSize = 0;
    // The header's size counts its own varint, so a value below `at` contradicts itself.
    if (!readVarint(record, at, record.size(), headerSize) || headerSize < at || headerSize > record.size())
        return false;
    std::vector<std::uint64_t> types;
    while (at < headerSize) {
        std::uint64_t type = 0;
        // Types 10 and 11 are reserved by SQLite and do not belong in a stored record.
        if (!readVarint(record, at, headerSize, type) || type == 10 || type == 11) return false;
        if (types.size() == layout.size()) return false;
        types.push_back(type);
    }
    if (at != headerSize || types.size() != layout.size()) return false;
    out.clear();
    std::size_t body = headerSize;
    for (std::size_t c = 0; c < types.size(); ++c) {
        const std::uint64_t type = types[c];
        static constexpr int widths[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
        // From 12 on, the type carries the length, odd for text and even for a blob: 23 is text of
        // (23 - 12 - 1) / 2 = 5 bytes, 20 a blob of 4.
        const std::uint64_t length = type < 10 ? std::uint64_t(widths[type]) : (type - 12 - (type & 1 ? 1 : 0)) / 2;
        // Written as a subtraction because `body` never exceeds the record's size, whereas adding
        // a huge `length` to `body` could wrap round.
        if (length > record.size() - body) return false;
        std::uint8_t kind = Kinds::null;
        if (type == 0) {
            out.emplace_back(std::monostate{});
        } else if (type <= 6) {
            kind = Kinds::integer;
            out.emplace_back(signedValue(record, body, static_cast<int>(length)));
        } else if (type == 7) {
            kind = Kinds::real;
            std::uint64_t bits = 0;
            for (int i = 0; i < 8; ++i) bits = (bits << 8) | static_cast<unsigned char>(record[body + i]);
            out.emplace_back(std::bit_cast<double>(bits));
        } else if (type <= 9) {
            kind = Kinds::integer;
            // Types 8 and 9 are the integers 0 and 1 themselves, with no bytes in the body.
            out.emplace_back(std::int64_t(type - 8));
        } else if (type & 1) {
            kind = Kinds::text;
            out.emplace_back(std::string(record.substr(body, length)));
        } else {
            kind = Kinds::blob;
            const auto* first = reinterpret_cast<const std::uint8_t*>(record.data() + body);
            out.emplace_back(Blob{std::vector<std::uint8_t>(first, first + length)});
        }
        // Judges the kind as stored, before an integer is turned into a real below.
        if (!(layout[c] & kind)) return false;
        // A real column keeps a whole number as an integer, and reads it as a real.
        if (kind == Kinds::integer && (layout[c] & Kinds::real))
            out.back() = static_cast<double>(std::get<std::int64_t>(out.back()));
        body += length;
    }
    // Bytes left over mean that the types did not describe this body, so the record is refused
    // even though each value fitted.
    return body == record.size();
}

} // namespace

std::uint32_t StorePageScan::pageSize(std::string_view file) {
    if (file.size() < 100 || file.substr(0, 16) != std::string_view("SQLite format 3\0", 16)) return 0;
    std::uint32_t size = bigEndian(file, 16, 2);
    // 65536 does not fit in the two bytes of this field, so the format writes it as 1.
    if (size == 1) size = 65536;
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0 ? size : 0;
}

std::set<std::uint32_t> StorePageScan::pagesHeldElsewhere(std::string_view file,
                                                          const std::vector<std::uint32_t>& roots) {
    std::set<std::uint32_t> held;
    const Geometry g(file);
    if (g.pageSize == 0) return held;
    // Each page of a whole tree is named once: more names than pages are
    // a damaged tree's, and are not followed.
    std::size_t named = 2 * std::size_t(g.pages) + roots.size();
    for (std::uint32_t root : roots) {
        std::vector<std::pair<std::uint32_t, int>> stack{{root, 0}};
        while (!stack.empty() && named-- > 0) {
            const auto [page, depth] = stack.back();
            stack.pop_back();
            // A page already held is not walked again, which also ends a loop of pages naming each
            // other.
            if (!g.holds(page) || depth > deepest || held.count(page)) continue;
            const std::size_t header = g.header(page);
            const auto kind = static_cast<std::uint8_t>(file[header]);
            if (kind == leafTable) held.insert(page);
            // Pages of other kinds, such as those of an index, are neither held nor followed.
            if (kind != interiorTable) continue;
            held.insert(page);
            const std::uint32_t cells = bigEndian(file, header + 3, 2);
            const std::size_t end = g.base(page) + g.usable;
            for (std::uint32_t c = 0; c < cells && header + 12 + 2 * c + 2 <= end; ++c) {
                // Cell offsets count from the start of the page, not from the b-tree header, which
                // matters on page 1 where the header sits 100 bytes in.
                const std::size_t cell = g.base(page) + bigEndian(file, header + 12 + 2 * c, 2);
                if (cell + 4 <= end) stack.emplace_back(bigEndian(file, cell, 4), depth + 1);
            }
            // An interior page has one child more than it has cells; the rightmost one is named in
            // the header.
            stack.emplace_back(bigEndian(file, header + 8, 4), depth + 1);
        }
    }
    // The free list: trunk pages, each naming the next and its leaves.
    std::set<std::uint32_t> trunks;
    // Byte 32 of the file header names the first trunk page. `trunks` ends the walk if the list
    // comes back to a page it has passed.
    for (std::uint32_t trunk = bigEndian(file, 32, 4); g.holds(trunk) && !trunks.count(trunk);
         trunk = bigEndian(file, g.base(trunk), 4)) {
        trunks.insert(trunk);
        held.insert(trunk);
        const std::uint32_t leaves = bigEndian(file, g.base(trunk) + 4, 4);
        for (std::uint32_t l = 0; l < leaves && 8 + 4 * std::size_t(l) + 4 <= g.usable; ++l)
            if (const std::uint32_t leaf = bigEndian(file, g.base(trunk) + 8 + 4 * std::size_t(l), 4); g.holds(leaf))
                held.insert(leaf);
    }
    return held;
}

bool StorePageScan::leafFits(std::string_view file, std::uint32_t page, const Layout& layout) {
    const Geometry g(file);
    // Page 1 is refused because its b-tree header does not start at the page's base, as the reads
    // below assume.
    if (g.pageSize == 0 || page < 2 || !g.holds(page) || layout.empty()) return false;
    const std::size_t base = g.base(page);
    if (static_cast<std::uint8_t>(file[base]) != leafTable) return false;
    const std::uint32_t cells = bigEndian(file, base + 3, 2);
    if (cells == 0 || base + 8 + 2 * std::size_t(cells) > base + g.usable) return false;
    std::string payload;
    std::vector<Value> values;
    for (std::uint32_t c = 0; c < cells; ++c) {
        const std::size_t offset = bigEndian(file, base + 8 + 2 * c, 2);
        std::int64_t key = 0;
        // A cell cannot start inside the page header or the pointer array. One bad cell refuses
        // the whole page here, whereas tableRows skips just that cell.
        if (offset < 8 + 2 * std::size_t(cells) || offset >= g.usable ||
            !payloadOf(file, g, page, base + offset, key, payload) || !decodeRecord(payload, layout, values))
            return false;
    }
    return true;
}

std::vector<StorePageScan::Row> StorePageScan::tableRows(std::string_view file, const Layout& layout,
                                                         const std::set<std::uint32_t>& skipped) {
    std::vector<Row> rows;
    const Geometry g(file);
    // The first column must be the table's integer primary key: SQLite stores NULL in its place
    // and keeps the value as the row key, so a layout that takes no NULL there could match
    // nothing.
    if (g.pageSize == 0 || layout.empty() || !(layout.front() & Kinds::null)) return rows;
    std::set<std::int64_t> keys;
    std::string payload;
    std::vector<Value> values;
    // The first page is the schema's.
    for (std::uint32_t page = 2; page <= g.pages; ++page) {
        if (skipped.count(page)) continue;
        const std::size_t base = g.base(page), header = base;
        // The first byte is only a hint, as other content can start with the same value; the cell
        // and record tests decide.
        if (static_cast<std::uint8_t>(file[header]) != leafTable) continue;
        const std::uint32_t cells = bigEndian(file, header + 3, 2);
        const std::size_t pointers = header + 8;
        if (pointers + 2 * std::size_t(cells) > base + g.usable) continue;
        for (std::uint32_t c = 0; c < cells; ++c) {
            const std::size_t offset = bigEndian(file, pointers + 2 * c, 2);
            if (offset < 8 + 2 * std::size_t(cells) || offset >= g.usable) continue;
            std::int64_t key = 0;
            if (!payloadOf(file, g, page, base + offset, key, payload)) continue;
            // The first readable copy of a key wins, in page order. A key is noted only once its
            // record has decoded, so a broken copy does not shut out a good one on a later page.
            if (keys.count(key) || !decodeRecord(payload, layout, values)) continue;
            if (!std::holds_alternative<std::monostate>(values.front())) continue;
            // Puts the key back where the table's own column would show it.
            values.front() = key;
            keys.insert(key);
            rows.push_back(Row{key, values});
        }
    }
    return rows;
}

} // namespace quillotte
