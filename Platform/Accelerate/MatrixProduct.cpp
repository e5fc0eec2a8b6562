#include "Platform/Accelerate/MatrixProduct.h"

#include <cblas.h>

#include <cassert>
#include <mutex>

// Exported by OpenBLAS (its fork handling uses it), not declared in cblas.h:
// ends and joins the library's threads; a later call that wants threads
// starts them again.
extern "C" int blas_thread_shutdown_(void);

namespace quillotte::platform {

void stopBlasThreads() {
    openblas_set_num_threads(1);
    blas_thread_shutdown_();
}

void multiplyByTransposed(std::span<const float> a, std::span<const float> b, std::span<float> c, int m, int n, int k) {
    assert(a.size() >= std::size_t(m) * std::size_t(k));
    assert(b.size() >= std::size_t(n) * std::size_t(k));
    assert(c.size() >= std::size_t(m) * std::size_t(n));
    if (m == 0 || n == 0) return;
    // OpenBLAS's own threads spin for a while after each call and would take
    // the cores from the inference threads that run next; one thread does
    // these products in a few tens of milliseconds.
    static std::once_flag single;
    std::call_once(single, [] { openblas_set_num_threads(1); });
    cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasTrans, m, n, k, 1.0f, a.data(), k, b.data(), k, 0.0f, c.data(), n);
}

} // namespace quillotte::platform
