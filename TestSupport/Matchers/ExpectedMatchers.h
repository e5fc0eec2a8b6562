/*
 * Lets gmock assertions look into an expected result, for success or for the kind of its error;
 * error() is read only once a value is ruled out.
 */
#pragma once

#include <gmock/gmock.h>

#include <tl/expected.hpp>

namespace quillotte::testing {

// EXPECT_THAT(open(), HasValue()); EXPECT_THAT(save(), HasErrorKind(ModelError::Kind::saveFailed));
MATCHER(HasValue, "has a value") {
    if (arg.has_value()) return true;
    *result_listener << "has an error";
    return false;
}

MATCHER_P(HasErrorKind, kind, "fails with the kind") {
    if (arg.has_value()) {
        *result_listener << "has a value";
        return false;
    }
    return arg.error().kind == kind;
}

} // namespace quillotte::testing
