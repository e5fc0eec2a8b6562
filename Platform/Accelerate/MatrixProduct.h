#pragma once

#include <span>

namespace quillotte::platform {

// c = a x transpose(b) for row-major single-precision matrices: a is m x k,
// b is n x k, c is m x n. Through OpenBLAS, on the calling thread; safe from
// any thread.
void multiplyByTransposed(std::span<const float> a, std::span<const float> b, std::span<float> c, int m, int n, int k);

} // namespace quillotte::platform
