#pragma once

#include <optional>

namespace quillotte {

// The permission bits of a document the user saves outside the
// application's folders (an export, a picture): what the umask the process
// started with gives any new file, 0644 under the usual 022. The
// application's own files are private (the composition root narrows the
// umask at start and records the user's mode here), so whatever writes an
// export gives it this mode once it is made. Thread-safe.
namespace ExportedFileMode {

// None until the composition root recorded it: new files then get what the
// umask gives them, as they always did.
std::optional<unsigned> get();
void record(unsigned mode);

} // namespace ExportedFileMode
} // namespace quillotte
