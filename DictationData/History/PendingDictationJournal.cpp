/*
 * Dictations awaiting their history row are kept as lines of JSON: hold appends a whole draft,
 * settle appends a marker naming a finished one, and once nothing is held the file is cut to zero
 * length. The constructor replays the lines of an earlier process into unsettled_ and held_, and
 * writeUnsettled then offers those drafts to the store and settles them. The mutex guards the sets
 * and the descriptor; appendLine does not lock and counts on its callers for that.
 */
#include "DictationData/History/PendingDictationJournal.h"

#include "DictationData/History/HistoryStore.h"

#include "Platform/Log/Logger.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace quillotte {

namespace {

const platform::Logger& journalLog() {
    static const platform::Logger log("History");
    return log;
}

// decoded turns the integer back with nanoseconds(n), so both sides must keep the same unit.
std::int64_t nanosecondsOf(Duration d) { return wholeNanoseconds(d); }

// Apart from speechDuration, decoded requires each key written here. A key added to both as
// required would make lines already in the file unreadable.
nlohmann::json encoded(const DictationDraft& d) {
    nlohmann::json j = {
        {"identifier", d.identifier.string()},
        {"createdAt", d.createdAt.secondsSinceReferenceDate},
        {"timeZone", d.timeZone.identifier()},
        {"rawTranscript", d.rawTranscript},
        {"cleanedText", d.cleanedText},
        {"insertedText", d.insertedText},
        {"targetBundleIdentifier", d.targetBundleIdentifier},
        {"appCategory", d.appCategory},
        {"holdDuration", nanosecondsOf(d.holdDuration)},
        {"transcriptionDuration", nanosecondsOf(d.transcriptionDuration)},
        {"cleanupDuration", nanosecondsOf(d.cleanupDuration)},
        {"insertionDuration", nanosecondsOf(d.insertionDuration)},
        {"speechEngineIdentifier", d.speechEngineIdentifier},
        {"speechModelBuild", d.speechModelBuild},
        {"cleanupEngineIdentifier", d.cleanupEngineIdentifier},
        {"cleanupModelBuild", d.cleanupModelBuild},
        {"insertionStrategy", d.insertionStrategy},
        {"wasRawFallback", d.wasRawFallback},
        {"rejectionReason", d.rejectionReason},
        {"wordsCorrectedCount", d.wordsCorrectedCount},
        {"dictionaryFixCount", d.dictionaryFixCount},
        {"sourceDeviceName", d.sourceDeviceName},
    };
    // An unknown duration is left out rather than written as null, because decoded takes a present
    // key that is not an integer for damage.
    if (d.speechDuration) j["speechDuration"] = nanosecondsOf(*d.speechDuration);
    return j;
}

// Our own file, but one a kill may have cut short: a field of the wrong type
// refuses the line.
std::optional<DictationDraft> decoded(const nlohmann::json& j) {
    if (!j.is_object()) return std::nullopt;
    // These helpers answer false for a missing key or a wrong type and leave the target as it was,
    // so that calls can be chained with && and no get is tried on a value of another type.
    auto text = [&](const char* key, std::string& into) {
        const auto found = j.find(key);
        if (found == j.end() || !found->is_string()) return false;
        into = found->get<std::string>();
        return true;
    };
    // A number written with a fraction, even 3.0, is not an integer to the parser and refuses the
    // line.
    auto integer = [&](const char* key, std::int64_t& into) {
        const auto found = j.find(key);
        if (found == j.end() || !found->is_number_integer()) return false;
        into = found->get<std::int64_t>();
        return true;
    };
    auto duration = [&](const char* key, Duration& into) {
        std::int64_t n = 0;
        if (!integer(key, n)) return false;
        into = nanoseconds(n);
        return true;
    };
    DictationDraft d;
    std::string identifier, zone;
    if (!text("identifier", identifier) || !text("timeZone", zone)) return std::nullopt;
    const auto parsedIdentifier = Uuid::fromString(identifier);
    const auto parsedZone = TimeZone::named(zone);
    const auto created = j.find("createdAt");
    // createdAt is seconds as a number, so unlike the other numbers it may carry a fraction.
    if (!parsedIdentifier || !parsedZone || created == j.end() || !created->is_number()) return std::nullopt;
    d.identifier = *parsedIdentifier;
    d.timeZone = *parsedZone;
    d.createdAt = Date{created->get<double>()};
    const auto fallback = j.find("wasRawFallback");
    if (fallback == j.end() || !fallback->is_boolean()) return std::nullopt;
    d.wasRawFallback = fallback->get<bool>();
    // The chain stops at the first field that fails; the half-filled draft is then dropped as a
    // whole.
    const bool whole =
        text("rawTranscript", d.rawTranscript) && text("cleanedText", d.cleanedText) &&
        text("insertedText", d.insertedText) && text("targetBundleIdentifier", d.targetBundleIdentifier) &&
        text("appCategory", d.appCategory) && duration("holdDuration", d.holdDuration) &&
        duration("transcriptionDuration", d.transcriptionDuration) && duration("cleanupDuration", d.cleanupDuration) &&
        duration("insertionDuration", d.insertionDuration) &&
        text("speechEngineIdentifier", d.speechEngineIdentifier) && text("speechModelBuild", d.speechModelBuild) &&
        text("cleanupEngineIdentifier", d.cleanupEngineIdentifier) && text("cleanupModelBuild", d.cleanupModelBuild) &&
        text("insertionStrategy", d.insertionStrategy) && text("rejectionReason", d.rejectionReason) &&
        integer("wordsCorrectedCount", d.wordsCorrectedCount) && integer("dictionaryFixCount", d.dictionaryFixCount) &&
        text("sourceDeviceName", d.sourceDeviceName);
    if (!whole) return std::nullopt;
    // Absent means not known and is accepted; present but not an integer refuses the line.
    if (j.contains("speechDuration")) {
        Duration speech{};
        if (!duration("speechDuration", speech)) return std::nullopt;
        d.speechDuration = speech;
    }
    return d;
}

} // namespace

// Works in two passes, because a settled marker stands after the draft it cancels: first every
// line is sorted into drafts and settled identifiers, then the drafts left over are kept. A file
// that does not exist yet reads as empty.
PendingDictationJournal::PendingDictationJournal(std::filesystem::path file) : file_(std::move(file)) {
    std::ifstream in(file_, std::ios::binary);
    std::vector<DictationDraft> held;
    std::set<Uuid> settled;
    for (std::string line; std::getline(in, line);) {
        // With exceptions turned off, a broken or empty line comes back as a discarded value
        // instead of throwing out of the constructor.
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        if (const auto done = j.find("settled"); j.is_object() && done != j.end() && done->is_string()) {
            if (auto identifier = Uuid::fromString(done->get<std::string>())) settled.insert(*identifier);
            continue;
        }
        if (auto draft = decoded(j)) held.push_back(std::move(*draft));
    }
    // A dictation held again (the row as written, after its delivery) is
    // that later line, in the place of its first.
    for (DictationDraft& draft : held) {
        if (settled.count(draft.identifier)) continue;
        // The set tells whether the identifier was seen before. Lines A1, B1, A2 give the list A2,
        // B1: the newer content at the older position.
        if (!held_.insert(draft.identifier).second) {
            for (DictationDraft& earlier : unsettled_)
                if (earlier.identifier == draft.identifier) earlier = std::move(draft);
            continue;
        }
        unsettled_.push_back(std::move(draft));
    }
}

PendingDictationJournal::~PendingDictationJournal() {
    if (fd_ >= 0) ::close(fd_);
}

// The caller holds mutex_. The file is opened at the first line written; when that fails fd_ stays
// negative, so the next line tries again. O_APPEND puts a line at the current end, which is the
// start once settle has emptied the file.
bool PendingDictationJournal::appendLine(const std::string& line) {
    if (fd_ < 0) {
        std::error_code ec;
        // The error goes into ec instead of being thrown; a folder that is still missing shows as
        // a failure of the open below.
        std::filesystem::create_directories(file_.parent_path(), ec);
        fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            journalLog().error("could not open %{public}s: %{public}s", file_.string(), std::strerror(errno));
            return false;
        }
    }
    // One write: a line is there whole, or cut short and skipped when read.
    const std::string text = line + "\n";
    const ssize_t written = ::write(fd_, text.data(), text.size());
    if (written == static_cast<ssize_t>(text.size())) return true;
    journalLog().error("could not write to %{public}s: %{public}s", file_.string(),
                       written < 0 ? std::strerror(errno) : "short write");
    return false;
}

void PendingDictationJournal::hold(const DictationDraft& draft) {
    // Built before the lock is taken, as it touches no shared state. Text that is not valid UTF-8
    // gets replacement characters instead of making dump throw, and line breaks inside a text are
    // escaped, so a draft stays on one line.
    const std::string line = encoded(draft).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::lock_guard lock(mutex_);
    // Held even if the write fails: settle must still find the identifier, and the file must not
    // be emptied early.
    held_.insert(draft.identifier);
    if (!appendLine(line)) unwritten_.insert(draft.identifier);
}

void PendingDictationJournal::settle(const Uuid& identifier) {
    std::lock_guard lock(mutex_);
    unwritten_.erase(identifier);
    // An identifier that is not held, or was settled before, writes nothing.
    if (held_.erase(identifier) == 0) return;
    // One line cannot be taken out of the file, so a marker is appended while others are held.
    // Hold A, hold B, settle A leaves three lines; settling B then empties the file. Should the
    // marker not get written, the next start reads A again, and writeUnsettled finds its row and
    // does not record it twice.
    if (!held_.empty()) {
        appendLine(nlohmann::json{{"settled", identifier.string()}}.dump());
        return;
    }
    // The descriptor may still be closed when the settled drafts all came from an earlier process.
    // Without O_CREAT no file is made just to be emptied.
    if (fd_ < 0) fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd_ >= 0 && ::ftruncate(fd_, 0) != 0)
        journalLog().error("could not empty %{public}s: %{public}s", file_.string(), std::strerror(errno));
}

std::size_t PendingDictationJournal::unwrittenCount() const {
    std::lock_guard lock(mutex_);
    return unwritten_.size();
}

// A copy, so the caller can walk it without the lock. It is the list the constructor built; hold
// and settle do not change it.
std::vector<DictationDraft> PendingDictationJournal::unsettled() const {
    std::lock_guard lock(mutex_);
    return unsettled_;
}

// Both pointers are taken by value, so the coroutine itself keeps the journal and the store alive
// across its suspensions. The first error ends the run: drafts before it are settled, that one and
// those after it stay held.
Task<tl::expected<std::int64_t, AnyError>>
PendingDictationJournal::writeUnsettled(std::shared_ptr<PendingDictationJournal> journal,
                                        std::shared_ptr<HistoryStore> store) {
    std::int64_t written = 0;
    for (const DictationDraft& draft : journal->unsettled()) {
        // The earlier process may have ended after the row was committed but before it was
        // settled, so the store is asked first.
        tl::expected<std::optional<DictationRecord>, AnyError> found = co_await store->dictationRecord(draft.identifier);
        if (!found) co_return tl::unexpected(found.error());
        if (!*found) {
            tl::expected<Uuid, AnyError> recorded = co_await store->recordDictation(draft);
            if (!recorded) co_return tl::unexpected(recorded.error());
            ++written;
        }
        // Reached both for a row just recorded and for one found already there; the second kind is
        // not counted in written.
        journal->settle(draft.identifier);
    }
    co_return written;
}

} // namespace quillotte
