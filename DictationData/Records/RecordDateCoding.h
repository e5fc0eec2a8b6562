#pragma once

namespace quillotte {

// How the coded records write and read dates: as seconds since
// 2001-01-01T00:00:00Z (exact), or as ISO 8601 internet date-time text in
// UTC with whole seconds ("2024-03-09T12:00:00Z"), the form of the exports.
enum class RecordDateCoding { referenceSeconds, iso8601 };

} // namespace quillotte
