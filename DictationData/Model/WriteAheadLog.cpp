/*
 * Reads a log file whole into memory, checks its header and the checksum of each frame, and
 * answers from that parse. parse marks a frame in two ways: whether it checks against the checksum
 * stored just before it, and whether every frame up to it does too. isDamaged looks for commits
 * that have the first mark but not the second, while playBack writes pages by the first mark
 * alone.
 */
#include "DictationData/Model/WriteAheadLog.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

namespace {

constexpr std::size_t headerSize = 32;
constexpr std::size_t frameHeaderSize = 24;
constexpr std::uint32_t magicLittle = 0x377f0682, magicBig = 0x377f0683;
constexpr std::uint32_t formatVersion = 3007000;

// Header and frame fields are big-endian under either magic; only the checksum's words change
// order. The caller makes sure four bytes follow `at`.
std::uint32_t bigEndian32(const std::string& bytes, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The last test leaves only powers of two: 4096 & 4095 is 0, while 6000 & 5999 is not.
bool isPageSize(std::uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

struct Checksum {
    std::uint32_t s0 = 0, s1 = 0;
    friend bool operator==(const Checksum&, const Checksum&) = default;
};

// SQLite's running checksum over 8-byte steps, its words read in the byte
// order the magic names.
Checksum checksum(const std::string& bytes, std::size_t at, std::size_t count, Checksum from, bool big) {
    const auto word = [&](std::size_t i) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + i);
        return big ? (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3]
                   : (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
    };
    // The sums wrap at 32 bits, and s1 takes the s0 just updated. From zero, the words 1 and 2
    // give s0 = 1 and s1 = 3; then 3 and 4 give 7 and 14.
    for (std::size_t i = at; i + 8 <= at + count; i += 8) {
        from.s0 += word(i) + from.s1;
        from.s1 += word(i + 4) + from.s0;
    }
    return from;
}

struct Frame {
    std::size_t offset = 0;
    std::uint32_t page = 0;
    std::uint32_t commitSize = 0;
    bool currentSalts = false;
    bool checks = false;     // against the checksum the frame before it stores
    bool inSequence = false; // part of what SQLite plays back
};

struct Log {
    bool headerChecks = false;
    std::uint32_t pageSize = 0;
    std::vector<Frame> frames;
};

std::optional<std::string> readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The frames of the log. Under a header that does not check, the first
// frame's salts are taken for the log's, and the page size and byte order
// are those under which the most frames check.
Log parse(const std::string& bytes) {
    Log log;
    if (bytes.size() < headerSize) return log;
    const std::uint32_t magic = bigEndian32(bytes, 0);
    const bool big = magic == magicBig;
    const std::uint32_t pageSize = bigEndian32(bytes, 8);
    const Checksum stored{bigEndian32(bytes, 24), bigEndian32(bytes, 28)};
    log.headerChecks = (magic == magicLittle || magic == magicBig) && bigEndian32(bytes, 4) == formatVersion &&
                       isPageSize(pageSize) && checksum(bytes, 0, 24, {}, big) == stored;

    const auto framesOf = [&](std::uint32_t size, bool order, std::uint32_t salt1, std::uint32_t salt2) {
        std::vector<Frame> frames;
        // The first frame's sum carries on from the header's checksum, each later one from what
        // the frame before it stores.
        Checksum previous = stored;
        bool inSequence = true;
        // With 4096-byte pages, frames start at 32, 4152, 8272 and so on; a last frame cut short
        // is not listed.
        for (std::size_t at = headerSize; at + frameHeaderSize + size <= bytes.size(); at += frameHeaderSize + size) {
            Frame frame;
            frame.offset = at;
            frame.page = bigEndian32(bytes, at);
            frame.commitSize = bigEndian32(bytes, at + 4);
            frame.currentSalts = bigEndian32(bytes, at + 8) == salt1 && bigEndian32(bytes, at + 12) == salt2;
            // Only the first 8 bytes of the frame header and the page are summed; the salts are
            // compared above instead.
            Checksum sum = checksum(bytes, at, 8, previous, order);
            sum = checksum(bytes, at + frameHeaderSize, size, sum, order);
            frame.checks = frame.currentSalts && frame.page != 0 &&
                           sum == Checksum{bigEndian32(bytes, at + 16), bigEndian32(bytes, at + 20)};
            inSequence = inSequence && frame.checks;
            frame.inSequence = inSequence;
            // Takes the stored value rather than sum, so a damaged page fails its own frame alone:
            // with the page of frame 2 damaged, frame 3 still checks but is out of sequence.
            previous = {bigEndian32(bytes, at + 16), bigEndian32(bytes, at + 20)};
            frames.push_back(frame);
        }
        return frames;
    };
    if (log.headerChecks) {
        log.pageSize = pageSize;
        log.frames = framesOf(pageSize, big, bigEndian32(bytes, 16), bigEndian32(bytes, 20));
        return log;
    }
    // The best reading of a damaged header: the one under which most frames check.
    if (bytes.size() < headerSize + frameHeaderSize) return log;
    const std::uint32_t salt1 = bigEndian32(bytes, headerSize + 8), salt2 = bigEndian32(bytes, headerSize + 12);
    // Starting from zero with a strict comparison, a size under which no frame checks is never
    // taken: if none fits, pageSize stays 0 and frames stays empty.
    std::size_t best = 0;
    for (std::uint32_t size = 512; size <= 65536; size *= 2) {
        for (bool order : {true, false}) {
            auto frames = framesOf(size, order, salt1, salt2);
            std::size_t checking = 0;
            for (const Frame& frame : frames) checking += frame.checks;
            if (checking > best) {
                best = checking;
                log.pageSize = size;
                log.frames = std::move(frames);
            }
        }
    }
    return log;
}

} // namespace

bool WriteAheadLog::isDamaged(const std::filesystem::path& log) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(log, ec);
    if (ec || size < headerSize + frameHeaderSize) return false;
    const auto bytes = readWhole(log);
    if (!bytes) return false; // unreadable: SQLite's open reports it
    const Log parsed = parse(*bytes);
    if (!parsed.headerChecks) return true;
    for (const Frame& frame : parsed.frames)
        if (!frame.inSequence && frame.checks && frame.commitSize != 0) return true;
    return false;
}

bool WriteAheadLog::playBack(const std::filesystem::path& log, const std::filesystem::path& database) {
    const auto bytes = readWhole(log);
    if (!bytes) return false;
    const Log parsed = parse(*bytes);
    // Frames past the last commit belong to a transaction that never ended, so they are not
    // written.
    std::optional<std::size_t> lastCommit;
    for (std::size_t i = 0; i < parsed.frames.size(); ++i)
        if (parsed.frames[i].checks && parsed.frames[i].commitSize != 0) lastCommit = i;
    if (!lastCommit) return false;
    std::fstream out(database, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) return false;
    for (std::size_t i = 0; i <= *lastCommit; ++i) {
        const Frame& frame = parsed.frames[i];
        if (!frame.checks) continue;
        // Pages count from 1: page 3 of 4096 bytes goes to offset 8192. In log order, a later
        // frame of the same page overwrites the earlier one.
        if (!out.seekp(static_cast<std::streamoff>(frame.page - 1) * parsed.pageSize) ||
            !out.write(bytes->data() + frame.offset + frameHeaderSize, parsed.pageSize))
            return false;
    }
    // Closing flushes the buffered pages first; a write after the resize could make the file
    // longer again. A commit size of 10 pages of 4096 bytes sets it to 40960.
    out.close();
    std::error_code ec;
    std::filesystem::resize_file(
        database, static_cast<std::uintmax_t>(parsed.frames[*lastCommit].commitSize) * parsed.pageSize, ec);
    return !ec;
}

} // namespace quillotte
