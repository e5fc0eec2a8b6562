#pragma once

#include "DictationCleanup/Commands/SpokenCommandOptions.h"
#include "DictationCleanup/Continuation/SentenceContinuation.h"
#include "DictationCleanup/Continuation/SentenceContinuationResult.h"
#include "DictationCleanup/Continuation/SentenceJoinPlan.h"
#include "DictationCleanup/Previous/PreviousDictationField.h"
#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Insertion/LastDictationRecord.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace quillotte {

// Joins a new dictation that opens with a connective ("and then", "but")
// onto the previous one in the same field by selecting the previous final
// full stop and inserting over it (" and ...", ", but ..."). Whether or not
// it joins, the text is fitted to the text before the caret. Runs on the
// main thread, where the field works; the decision itself is pure.
struct SentenceJoin {
    using Mark = SentenceJoinMark;
    using Plan = SentenceJoinPlan;

    struct Continued {
        SentenceContinuationResult result;
        // Under a join, the text now selected in the field that the insertion
        // replaces.
        std::optional<std::string> replaced;
        friend bool operator==(const Continued&, const Continued&) = default;
    };

    static constexpr std::size_t contextLength = 200;
    static constexpr std::size_t tailLength = 12;

    static Continued join(std::string_view text, const std::optional<std::string>& before,
                          const std::set<std::string>& keep, const SentenceContinuation::NameTest& isName,
                          const std::optional<LastDictationRecord>& previous, Date now,
                          const std::optional<std::string>& bundleID, const std::function<bool()>& isBlocked,
                          PreviousDictationField* field, const std::function<void()>& willJoin);

    static std::optional<Plan> plan(std::string_view text, const std::optional<LastDictationRecord>& previous, Date now,
                                    const std::optional<std::string>& bundleID, const std::optional<std::string>& before,
                                    const std::function<bool()>& isBlocked);

    // Whether the dictation ends with a full stop said aloud ("period",
    // "full stop"), which a later join must not take away.
    static bool spokenStop(std::string_view text, const SpokenCommandOptions& options);

    static std::optional<Mark> markForStart(std::string_view text);
    static std::optional<std::string> stopToReplace(std::string_view previousText);
    static bool followsPrevious(std::string_view before, std::string_view previousText, std::size_t limit);
    static bool selectStop(std::string_view replaced, std::string_view tail, PreviousDictationField& field);
};

} // namespace quillotte
