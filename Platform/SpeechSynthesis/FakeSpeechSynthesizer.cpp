/*
 * Records utterances instead of voicing them, and reports their ends when the test asks for it.
 * speak files each utterance in a lasting history and, unless it is to finish at once, also in a
 * queue that finishNext takes from the front and stopSpeaking empties. One mutex guards all the
 * state; report is called only after it is released and runs on the caller's thread.
 */
#include "Platform/SpeechSynthesis/FakeSpeechSynthesizer.h"

namespace quillotte::platform {

void FakeSpeechSynthesizer::setEndReporter(EndReporter reporter) {
    std::lock_guard lock(mutex_);
    reporter_ = std::move(reporter);
}

void FakeSpeechSynthesizer::speak(UtteranceId id, std::string text, float rate) {
    bool atOnce = false;
    {
        std::lock_guard lock(mutex_);
        spoken_.push_back({id, text, rate});
        atOnce = finishAtOnce_;
        if (!atOnce) pending_.push_back({id, std::move(text), rate});
    }
    if (atOnce) report({{id, UtteranceEnd::finished}});
}

bool FakeSpeechSynthesizer::isSpeaking() const {
    std::lock_guard lock(mutex_);
    return !pending_.empty();
}

void FakeSpeechSynthesizer::stopSpeaking() {
    std::vector<std::pair<UtteranceId, UtteranceEnd>> ends;
    {
        std::lock_guard lock(mutex_);
        ++stops_;
        // The ids are gathered in queue order before the clear. With 4 and 5 pending, the reporter
        // hears 4 cancelled, then 5 cancelled; with none pending the stop is still counted but
        // nothing is reported.
        for (const Utterance& u : pending_) ends.emplace_back(u.id, UtteranceEnd::cancelled);
        pending_.clear();
    }
    report(ends);
}

bool FakeSpeechSynthesizer::finishNext() {
    UtteranceId id = 0;
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return false;
        id = pending_.front().id;
        pending_.erase(pending_.begin());
    }
    report({{id, UtteranceEnd::finished}});
    return true;
}

void FakeSpeechSynthesizer::finishAtOnce(bool on) {
    std::lock_guard lock(mutex_);
    finishAtOnce_ = on;
}

void FakeSpeechSynthesizer::reportForTesting(UtteranceId id, UtteranceEnd end) { report({{id, end}}); }

std::vector<FakeSpeechSynthesizer::Utterance> FakeSpeechSynthesizer::spoken() const {
    std::lock_guard lock(mutex_);
    return spoken_;
}

std::vector<FakeSpeechSynthesizer::Utterance> FakeSpeechSynthesizer::pending() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

int FakeSpeechSynthesizer::stopCount() const {
    std::lock_guard lock(mutex_);
    return stops_;
}

void FakeSpeechSynthesizer::report(const std::vector<std::pair<UtteranceId, UtteranceEnd>>& ends) {
    EndReporter reporter;
    {
        std::lock_guard lock(mutex_);
        // The reporter is copied under the lock and called without it, so it may itself call speak
        // or stopSpeaking, which take the same non-recursive mutex.
        reporter = reporter_;
    }
    if (!reporter) return;
    for (const auto& [id, end] : ends) reporter(id, end);
}

} // namespace quillotte::platform
