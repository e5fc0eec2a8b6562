#pragma once

#include <span>

namespace quillotte::platform {

// c = a x transpose(b) for row-major single-precision matrices: a is m x k,
// b is n x k, c is m x n. Through OpenBLAS, on the calling thread; safe from
// any thread.
void multiplyByTransposed(std::span<const float> a, std::span<const float> b, std::span<float> c, int m, int n, int k);

// OpenBLAS starts a thread per core as it is loaded (sphinxbase links it
// into every program of ours), and each spins in sched_yield for a while
// before it sleeps: about half a second of processor time at every start,
// taken from the recogniser's model load and from ggml's threads. Every
// product here runs on the calling thread, so a program stops those threads
// first thing. Safe to call more than once, from any thread.
void stopBlasThreads();

} // namespace quillotte::platform
