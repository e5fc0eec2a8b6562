/*
 * Lowers the default output for a dictation and later writes back the volume it had.
 * turnDownOutput notes each output's found volume in turnedDown_, and restoreOutput empties that
 * list through putBack. Outputs that are not live at that moment move to deferred_, which
 * outputsChanged works through whenever a device, default or source change is reported. The others
 * go to verify, which rechecks them for a short while, and heartbeat calls restoreOutput itself
 * once confirmations stop coming.
 */
#include "ZudavavozIze/Audio/AudioDucker.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"

#include <algorithm>
#include <cmath>

namespace quillotte {

namespace {

// A found 0.5 becomes 0.1. Restoring recomputes the lowered level from this same share, so turning
// down and putting back have to use one value.
constexpr float loweredShare = 0.2f;
constexpr float tolerance = 0.001f;
constexpr double silenceLimitSeconds = 4.0;
constexpr int verificationPasses = 8;

// Reads the source as four characters, highest byte first, when all are printable ASCII, else as a
// decimal number: 0x41424344 gives "ABCD", 5 gives "5" because its top byte is 0.
std::string sourceText(std::optional<std::uint32_t> source) {
    if (!source) return "none";
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto byte = static_cast<unsigned char>((*source >> shift) & 0xFF);
        if (byte < 0x20 || byte > 0x7E) return std::to_string(*source);
        text.push_back(static_cast<char>(byte));
    }
    return text;
}

} // namespace

std::string_view caseName(AudioDucker::PutBackOutcome outcome) {
    switch (outcome) {
    case AudioDucker::PutBackOutcome::landed: return "landed";
    case AudioDucker::PutBackOutcome::leftAlone: return "left alone";
    case AudioDucker::PutBackOutcome::refused: return "refused";
    case AudioDucker::PutBackOutcome::notLive: return "not live";
    }
    return "";
}

// The constructor is private, so make_shared cannot reach it. Shared ownership is required: the
// tasks and watches take weak_from_this().
std::shared_ptr<AudioDucker> AudioDucker::make(Dependencies dependencies) {
    return std::shared_ptr<AudioDucker>(new AudioDucker(std::move(dependencies)));
}

AudioDucker::AudioDucker(Dependencies dependencies) : d_(std::move(dependencies)) {}

// An unreadable uid compares unequal and so counts as not live; two absent data sources count as
// equal.
bool AudioDucker::isLive(AudioOutputVolumeControlling::DeviceId device, const std::string& uid,
                         std::optional<std::uint32_t> dataSource) {
    if (d_.output->deviceUid(device) != uid) return false;
    return d_.output->dataSource(device) == dataSource;
}

void AudioDucker::turnDownOutput() {
    const auto device = d_.output->defaultOutputDevice();
    if (!device) return;
    std::optional<DuckedOutput> output;
    // Without a uid the record has no output, is matched by device id alone and can never be
    // deferred.
    if (auto uid = d_.output->deviceUid(*device)) output = DuckedOutput{*uid, d_.output->dataSource(*device)};
    // Lowering the same output twice would record the lowered level as the found one: 0.5 goes to
    // 0.1, and a second record would later restore 0.1.
    const bool already = std::any_of(turnedDown_.begin(), turnedDown_.end(), [&](const TurnedDown& r) {
        if (r.output && output) return *r.output == *output;
        return !r.output && !output && r.device == *device;
    });
    if (already) return;
    const auto volume = d_.output->volume(*device);
    // An unreadable or practically silent output is left as it is and gets no record.
    if (!volume || *volume <= 0.01f) return;
    // Only the first output of a dictation gets here with an empty list. The checks left from the
    // previous restore stop, and one heartbeat then serves all outputs lowered after it.
    if (turnedDown_.empty()) {
        if (verification_) verification_->cancel();
        verification_.reset();
        startHeartbeat();
    }
    turnedDown_.push_back({output, *device, *volume});
    d_.output->setVolume(*device, std::min(*volume * loweredShare, 1.0f));
    log_.info("output turned down, device %{public}u uid %{private,mask.hash}s source %{public}s, from %{public}f to "
              "%{public}f",
              *device, output ? output->uid : std::string("none"), sourceText(output ? output->dataSource : std::nullopt),
              double(*volume), double(*volume * loweredShare));
    watchOutputs();
    if (output && output->dataSource) watchSource(*device);
}

// Registers once for this object's life. The callbacks only post to the executor, so the state is
// touched there alone; the executor is held by plain pointer and must outlive them.
void AudioDucker::watchOutputs() {
    if (isWatchingOutputs_) return;
    isWatchingOutputs_ = true;
    std::weak_ptr<AudioDucker> weak = weak_from_this();
    Executor* executor = &d_.executor;
    auto changed = [weak, executor] {
        executor->post([weak] {
            if (auto self = weak.lock()) self->outputsChanged();
        });
    };
    d_.output->watchDevices(changed);
    d_.output->watchDefaultOutput(changed);
}

void AudioDucker::watchSource(AudioOutputVolumeControlling::DeviceId device) {
    // insert reports false for a device already watched, which keeps its callback from being
    // registered twice.
    if (!devicesWatchedForSource_.insert(device).second) return;
    std::weak_ptr<AudioDucker> weak = weak_from_this();
    Executor* executor = &d_.executor;
    d_.output->watchDataSource(device, [weak, executor] {
        executor->post([weak] {
            if (auto self = weak.lock()) self->outputsChanged();
        });
    });
}

void AudioDucker::outputsChanged() {
    restoreDeferredOutputs();
    if (isDictating) turnDownOutput();
}

// Writes the target up to three times and judges by reading back. With target 0.5 and lowered 0.1,
// reading 0.5 has landed, 0.1 means the write did not take and is tried again, and 0.3 means
// something else set the volume, so it is left alone.
AudioDucker::PutBackOutcome AudioDucker::putBack(AudioOutputVolumeControlling::DeviceId device,
                                                 const std::optional<std::string>& uid,
                                                 std::optional<std::uint32_t> dataSource, float target, float lowered) {
    // Not capped at 1: the desktop lets a user amplify an output past its
    // normal level, and that is the volume to put back.
    target = std::max(target, 0.0f);
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (uid && !isLive(device, *uid, dataSource)) return PutBackOutcome::notLive;
        d_.output->setVolume(device, target);
        const auto readBack = d_.output->volume(device);
        // Asked again after the write, since the output can change between the calls and the
        // reading would then belong to another one.
        const bool live = !uid || isLive(device, *uid, dataSource);
        if (!readBack) return live ? PutBackOutcome::refused : PutBackOutcome::notLive;
        if (!live) return PutBackOutcome::notLive;
        if (std::abs(*readBack - target) <= tolerance) return PutBackOutcome::landed;
        if (std::abs(*readBack - lowered) > tolerance) return PutBackOutcome::leftAlone;
    }
    log_.error("output would not go back to %{public}f", double(target));
    return PutBackOutcome::refused;
}

void AudioDucker::logPutBack(const char* occasion, AudioOutputVolumeControlling::DeviceId device,
                             const std::optional<std::string>& uid, std::optional<std::uint32_t> source, float target,
                             PutBackOutcome outcome) {
    log_.info("%{public}s, device %{public}u uid %{private,mask.hash}s source %{public}s, to %{public}f, %{public}s",
              occasion, device, uid.value_or("none"), sourceText(source), double(std::max(target, 0.0f)),
              caseName(outcome));
}

void AudioDucker::restoreOutput() {
    // Cleared before the early return, so a later outputsChanged does not lower the output again.
    isDictating = false;
    if (turnedDown_.empty()) return;
    if (heartbeat_) heartbeat_->cancel();
    heartbeat_.reset();
    std::vector<TurnedDown> records;
    records.swap(turnedDown_);
    std::vector<std::pair<TurnedDown, AudioOutputVolumeControlling::DeviceId>> toVerify;
    for (const TurnedDown& record : records) {
        AudioOutputVolumeControlling::DeviceId device = record.device;
        if (record.output) {
            // The device id is looked up afresh from the uid, as the recorded one may no longer be
            // current.
            const auto now = d_.output->deviceForUid(record.output->uid);
            if (!now || d_.output->dataSource(*now) != record.output->dataSource) {
                defer(record);
                continue;
            }
            device = *now;
        }
        const auto outcome = putBack(device, record.output ? std::optional(record.output->uid) : std::nullopt,
                                     record.output ? record.output->dataSource : std::nullopt, record.found,
                                     record.found * loweredShare);
        logPutBack("output restored", device, record.output ? std::optional(record.output->uid) : std::nullopt,
                   record.output ? record.output->dataSource : std::nullopt, record.found, outcome);
        // Refused and left-alone outputs are verified too, not only those that landed.
        if (outcome == PutBackOutcome::notLive && record.output) defer(record);
        else toVerify.emplace_back(record, device);
    }
    if (!toVerify.empty()) {
        verification_ = spawn(d_.executor, verify(weak_from_this(), &d_.clock, d_.verificationInterval, std::move(toVerify)));
    }
}

// Needs a record with an output. A second deferral of the same output replaces the waiting volume.
void AudioDucker::defer(const TurnedDown& record) {
    deferred_[*record.output] = record.found;
    log_.info("output not live, uid %{private,mask.hash}s source %{public}s, its restore to %{public}f waits for it",
              record.output->uid, sourceText(record.output->dataSource), double(record.found));
    watchOutputs();
    // A device that is present but on another source is watched for its source coming back; an
    // absent one is covered by the device watch.
    if (auto device = d_.output->deviceForUid(record.output->uid)) watchSource(*device);
}

void AudioDucker::restoreDeferredOutputs() {
    // Iterates over a copy because the loop erases from deferred_ and may insert again.
    const auto entries = deferred_;
    for (const auto& [output, volume] : entries) {
        const auto device = d_.output->deviceForUid(output.uid);
        if (!device) continue;
        if (d_.output->dataSource(*device) == output.dataSource) {
            deferred_.erase(output);
            const auto outcome = putBack(*device, output.uid, output.dataSource, volume, volume * loweredShare);
            if (outcome == PutBackOutcome::notLive) deferred_[output] = volume;
            logPutBack("waiting output is back", *device, output.uid, output.dataSource, volume, outcome);
        } else {
            watchSource(*device);
        }
    }
}

void AudioDucker::startHeartbeat() {
    if (heartbeat_) heartbeat_->cancel();
    heartbeat_ = spawn(d_.executor, heartbeat(weak_from_this(), &d_.clock, d_.heartbeatInterval));
}

// Ends when cancelled, when the ducker is gone or when nothing is lowered. The owner must keep
// lastConfirmed current unless isSessionLive answers true, or the first beat may already restore.
Task<void> AudioDucker::heartbeat(std::weak_ptr<AudioDucker> weak, ContinuousClock* clock, Duration interval) {
    for (;;) {
        auto slept = co_await sleep(*clock, interval);
        if (!slept || isCancelled()) co_return;
        // Locked only after the sleep and released each round, so the task does not keep the
        // ducker alive while it waits.
        std::shared_ptr<AudioDucker> self = weak.lock();
        if (!self || self->turnedDown_.empty()) co_return;
        if (self->isSessionLive && self->isSessionLive()) self->lastConfirmed = self->now();
        if (self->now() - self->lastConfirmed > silenceLimitSeconds) {
            self->log_.error("no dictation for %{public}fs, putting the output back", silenceLimitSeconds);
            self->restoreOutput();
            co_return;
        }
    }
}

// With the default interval, eight passes of 150 ms watch for about 1.2 s whether a restored
// output drops back to its lowered level.
Task<void> AudioDucker::verify(std::weak_ptr<AudioDucker> weak, ContinuousClock* clock, Duration interval,
                               std::vector<std::pair<TurnedDown, AudioOutputVolumeControlling::DeviceId>> list) {
    for (int pass = 0; pass < verificationPasses && !list.empty(); ++pass) {
        auto slept = co_await sleep(*clock, interval);
        if (!slept || isCancelled()) co_return;
        std::shared_ptr<AudioDucker> self = weak.lock();
        if (!self) co_return;
        std::vector<std::pair<TurnedDown, AudioOutputVolumeControlling::DeviceId>> keep;
        for (auto& [record, device] : list) {
            // A new dictation has begun, so the record is dropped for good instead of working
            // against the new lowering.
            if (self->isDictating) continue;
            if (record.output && !self->isLive(device, record.output->uid, record.output->dataSource)) {
                keep.emplace_back(record, device);
                continue;
            }
            const float lowered = record.found * loweredShare;
            const auto volume = self->d_.output->volume(device);
            // Acts only on a volume sitting at the lowered level; another value is taken as
            // someone's choice and merely watched further.
            if (volume && std::abs(*volume - lowered) <= tolerance && std::abs(record.found - lowered) > tolerance) {
                const auto uid = record.output ? std::optional(record.output->uid) : std::nullopt;
                const auto source = record.output ? record.output->dataSource : std::nullopt;
                const auto outcome = self->putBack(device, uid, source, record.found, lowered);
                self->logPutBack("output was turned down again, put back", device, uid, source, record.found, outcome);
                if (outcome == PutBackOutcome::landed) continue;
            }
            keep.emplace_back(record, device);
        }
        list.swap(keep);
    }
}

} // namespace quillotte
