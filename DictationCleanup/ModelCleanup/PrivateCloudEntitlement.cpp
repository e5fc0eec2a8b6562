/*
 * Answers whether an entitlement is granted and remembers the answer. isGranted returns the kept
 * answer or, without one, reads the value and has grants interpret it; override sets an answer
 * without reading, and setSourceForTesting clears it so that the next call reads again. The answer
 * and the source share one mutex.
 */
#include "DictationCleanup/ModelCleanup/PrivateCloudEntitlement.h"

#include "Platform/Entitlements/CompiledEntitlements.h"

#include <mutex>

namespace quillotte {
namespace {

struct Cache {
    // A plain mutex stands in for the unfair lock, which Linux does not have.
    std::mutex mutex;
    // Empty means not determined yet; a kept false is an answer too and is not read again.
    std::optional<bool> answer;
    const platform::ProcessEntitlements* source = nullptr;
};

Cache& cache() {
    static Cache c;
    return c;
}

} // namespace

bool PrivateCloudEntitlement::grants(const std::optional<platform::ProcessEntitlementValue>& value) {
    if (!value) return false;
    if (const bool* flag = std::get_if<bool>(&value->value)) return *flag;
    if (const double* number = std::get_if<double>(&value->value)) return *number != 0.0;
    if (const std::string* text = std::get_if<std::string>(&value->value)) return !text->empty();
    if (const auto* array = std::get_if<platform::ProcessEntitlementValue::Array>(&value->value))
        return array->count != 0;
    return true;
}

bool PrivateCloudEntitlement::isGranted() {
    Cache& c = cache();
    const platform::ProcessEntitlements* source = nullptr;
    {
        std::lock_guard lock(c.mutex);
        if (c.answer) return *c.answer;
        // Copied under the lock because setSourceForTesting may change it. The pointer is not
        // owned, so the source must outlive a read in progress.
        source = c.source;
    }
    // Read outside the lock: two first callers may both read; they store the same answer.
    const platform::ProcessEntitlements& entitlements = source ? *source : platform::CompiledEntitlements::process();
    const bool granted = grants(entitlements.value(key));
    std::lock_guard lock(c.mutex);
    c.answer = granted;
    return granted;
}

void PrivateCloudEntitlement::override(bool granted) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.answer = granted;
}

void PrivateCloudEntitlement::setSourceForTesting(const platform::ProcessEntitlements* source) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.source = source;
    c.answer.reset();
}

} // namespace quillotte
