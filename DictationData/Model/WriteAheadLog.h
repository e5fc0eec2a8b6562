#pragma once

#include <filesystem>

namespace quillotte {

// A store's write-ahead log (its "-wal" file) read as SQLite lays it out: a
// 32-byte header (magic, format, page size, checkpoint sequence, two salts,
// a checksum of the header) and frames of a 24-byte header (page number,
// the database's size in pages on a commit frame, the salts, a running
// checksum) followed by one page. SQLite plays back the frames up to the
// last commit before the first frame that does not check and drops the
// rest without a word, so a damaged byte in the log silently loses every
// transaction committed after it. These read the log before SQLite does.
//
// Blocking file reads; any thread.
namespace WriteAheadLog {

// Whether the log holds committed frames SQLite would not play back: a
// header that does not check while frames follow it, or a commit frame of
// the current log that checks against the frame before it, beyond the
// first frame that does not check. What SQLite leaves behind on its own
// (frames of an earlier log after a restart, frames of a transaction that
// never committed, a last frame cut short) is no damage.
bool isDamaged(const std::filesystem::path& log);

// Writes the pages of every committed frame of the log that checks against
// the frame before it into `database` (a copy of the store, without its
// log), in log order, frames that do not check left out, and gives the copy
// the size the last of those commits gave the store. False when the log
// holds no such frame or `database` cannot be written.
bool playBack(const std::filesystem::path& log, const std::filesystem::path& database);

} // namespace WriteAheadLog

} // namespace quillotte
