#pragma once

#include "DictationCore/Text/CanonicalEquality.h"

#include <string>
#include <vector>

namespace quillotte {

// What a reader accepted, and one message per row it skipped, in file order.
// A report handed back by a reader always holds at least one row.
template <class Row>
struct PortabilityReport {
    std::vector<Row> rows;
    std::vector<std::string> skipped;

    bool isEmpty() const { return rows.empty(); }

    friend bool operator==(const PortabilityReport& a, const PortabilityReport& b) {
        return a.rows == b.rows && canonicallyEqualList(a.skipped, b.skipped);
    }
};

} // namespace quillotte
