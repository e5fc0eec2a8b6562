#pragma once

#include <cstddef>

namespace quillotte {

// Key paths: the typed names of a model's persisted fields. Each model class
// declares one constant per field, by its schema position:
//
//   static constexpr Field<Dictation, std::string> finalText{7};
//
// and reads and writes through them (`dictation.get(Dictation::finalText)`);
// fetches name fields the same way (`Dictation::dayKey == "2025-03-05"`).
template <class Model, class T>
struct Field {
    std::size_t index;
};

// A relationship to at most one row of `Destination`.
template <class Model, class Destination>
struct ToOne {
    std::size_t index;
};

// A relationship to any number of rows of `Destination`.
template <class Model, class Destination>
struct ToMany {
    std::size_t index;
};

} // namespace quillotte
