/*
 * Prints the type of the exception being handled, and its message if it derives from
 * std::exception, then aborts.
 */
#include "DictationCore/Concurrency/UnhandledException.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

namespace quillotte::detail {

namespace {

std::unique_ptr<char, decltype(&std::free)> demangled(const char* name) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. It returns
    // null on failure, and the caller then prints the raw name.
    return {abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free};
}

} // namespace

void terminateOnUnhandledException() noexcept {
    const std::type_info* type = abi::__cxa_current_exception_type();
    const char* rawName = type != nullptr ? type->name() : "unknown";
    const auto name = demangled(rawName);
    const char* typeName = name ? name.get() : rawName;
    try {
        // Rethrowing lets the catch clauses tell apart exceptions that carry a message from those
        // of other types.
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quillotte: a task ended with an unhandled exception %s: %s\n", typeName, error.what());
    } catch (...) {
        std::fprintf(stderr, "quillotte: a task ended with an unhandled exception %s\n", typeName);
    }
    std::fflush(stderr);
    std::abort();
}

} // namespace quillotte::detail
