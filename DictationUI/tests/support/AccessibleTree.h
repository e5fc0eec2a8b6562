#pragma once

#include <QObject>

#include <vector>

class QWidget;

namespace quillotte::testing {

// The objects behind the elements a screen reader meets under `root`, depth
// first; an element that says it is not visible is passed by with all it
// holds.
std::vector<QObject*> accessibleElements(QWidget* root);

// The first element under `root` whose object is of type T, or null.
template <typename T>
T* firstElementOf(QWidget* root) {
    for (QObject* object : accessibleElements(root))
        if (auto* found = dynamic_cast<T*>(object)) return found;
    return nullptr;
}

} // namespace quillotte::testing
