/*
 * Stores copies of log and signpost records in two lists behind one mutex, which each read and
 * write holds for its whole call. Readers return copies, so a result stays unchanged while other
 * threads go on writing or clear the sink. The order between a message and a signpost is not kept,
 * because they live in separate lists.
 */
#include "Platform/Log/CapturingLogSink.h"

namespace quillotte::platform {

void CapturingLogSink::write(const LogEntry& entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(entry);
}

void CapturingLogSink::write(const SignpostEntry& entry) {
    std::lock_guard lock(mutex_);
    signposts_.push_back(entry);
}

std::vector<LogEntry> CapturingLogSink::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<LogEntry> CapturingLogSink::entries(std::string_view category) const {
    std::lock_guard lock(mutex_);
    std::vector<LogEntry> out;
    for (const auto& e : entries_)
        if (e.category == category) out.push_back(e);
    return out;
}

std::vector<std::string> CapturingLogSink::messages(std::string_view category) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& e : entries_)
        if (e.category == category) out.push_back(e.message);
    return out;
}

std::vector<SignpostEntry> CapturingLogSink::signposts() const {
    std::lock_guard lock(mutex_);
    return signposts_;
}

std::vector<SignpostEntry> CapturingLogSink::signposts(std::string_view category) const {
    std::lock_guard lock(mutex_);
    std::vector<SignpostEntry> out;
    for (const auto& e : signposts_)
        if (e.category == category) out.push_back(e);
    return out;
}

// Both lists are emptied under one lock, so a concurrent write lands wholly before or wholly after
// the clearing.
void CapturingLogSink::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    signposts_.clear();
}

} // namespace quillotte::platform
