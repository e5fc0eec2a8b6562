#pragma once

#include "DictationCore/Support/Enumeration.h"
#include "DictationCore/Support/Hasher.h"
#include "DictationCore/Text/CanonicalEquality.h"
#include "DictationCore/Text/Normalization.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// The commands edit by voice carries out on selected text without a model.
// Raw value: the case name. `delete` is a C++ keyword, so that case is
// spelled delete_; its raw value stays "delete".
enum class SelectionCommand { capitalise, titleCase, upperCase, lowerCase, delete_ };

template <>
struct EnumTable<SelectionCommand> {
    static constexpr std::array entries{EnumEntry{SelectionCommand::capitalise, "capitalise"},
                                        EnumEntry{SelectionCommand::titleCase, "titleCase"},
                                        EnumEntry{SelectionCommand::upperCase, "upperCase"},
                                        EnumEntry{SelectionCommand::lowerCase, "lowerCase"},
                                        EnumEntry{SelectionCommand::delete_, "delete"}};
};
template <>
struct RawValueTable<SelectionCommand> : CaseNameRawValues<SelectionCommand> {};

// Matching spoken phrases to selection commands, carrying them out, and the
// rows of the commands page. Pure; any thread. A C++ enumeration holds no
// functions, so they stand here, under the plural of its name.
struct SelectionCommands {
    // One row of the edit-by-voice section of the commands page.
    struct PageRow {
        std::optional<SelectionCommand> command;
        std::vector<std::string> phrases;
        std::string explanation;
        friend bool operator==(const PageRow& a, const PageRow& b) {
            if (a.command != b.command || a.phrases.size() != b.phrases.size()) return false;
            for (std::size_t i = 0; i < a.phrases.size(); ++i)
                if (!canonicallyEqual(a.phrases[i], b.phrases[i])) return false;
            return canonicallyEqual(a.explanation, b.explanation);
        }
    };

    static constexpr std::string_view alreadyLikeThat = "Already like that.";

    static std::optional<SelectionCommand> match(std::string_view phrase);
    static bool isUndoPhrase(std::string_view phrase);
    static std::string apply(std::string_view text, SelectionCommand command);
    static const std::vector<PageRow>& pageRows();
    // The standalone normalisation, then one trailing " that", " this" or
    // " it" removed.
    static std::string normalizedPhrase(std::string_view phrase);
};

// Whether a model's rewrite of a selection left it as it was, ignoring the
// white space and the quotes and sentence marks at both ends.
struct SelectionRewriteCheck {
    static bool isUnchanged(std::string_view rewrite, std::string_view selection, bool caseSensitive);
};

} // namespace quillotte

template <>
struct std::hash<quillotte::SelectionCommand> {
    std::size_t operator()(quillotte::SelectionCommand c) const noexcept {
        return std::hash<std::string_view>{}(quillotte::rawValue(c));
    }
};

template <>
struct std::hash<quillotte::SelectionCommands::PageRow> {
    std::size_t operator()(const quillotte::SelectionCommands::PageRow& row) const noexcept {
        quillotte::Hasher h;
        h.combineHash(row.command ? std::hash<quillotte::SelectionCommand>{}(*row.command) : 0);
        for (const std::string& phrase : row.phrases) h.combineHash(quillotte::canonicalHash(phrase));
        h.combineHash(quillotte::canonicalHash(row.explanation));
        return h.finalize();
    }
};
