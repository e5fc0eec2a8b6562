/*
 * Stands in for a real text field so that commands on earlier dictation can be tested without a
 * screen or keyboard. Tests set the content, selection and switches directly, run a command, then
 * read back the text and the list of calls. Two routes lead to the same content: reading and
 * selecting by range, or moving by keys and reading the selection. Switching off readable ranges
 * refuses the range queries while leaving the key route open.
 */
#pragma once

#include "DictationCleanup/Previous/PreviousDictationField.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Utf16.h"

#include <string>
#include <vector>

namespace quillotte {

// A text field in memory: its text, a selection in UTF-16 units, and knobs
// for what the real field may refuse. Keys move the selection by
// user-perceived characters, as a real field does.
class FakePreviousDictationField final : public PreviousDictationField {
public:
    std::u16string content;
    FieldRange selection;
    bool rangesReadable = true;   // selectedRange and text answer
    bool acceptsSelect = true;
    bool keysAllowed = true;
    bool insertWorks = true;
    // Names are added before a call decides whether to refuse, so refused calls are listed too.
    // Nothing here clears the list; a test that reuses the field must do so.
    std::vector<std::string> calls;

    // Leaves the caret at the end, as if the text had just been typed. The switches and recorded
    // calls stay as they were.
    void setText(std::string_view text) {
        content = toUtf16(text);
        selection = FieldRange::units(content.size(), 0);
    }
    std::string text() const { return fromUtf16(content); }
    // Ignores the switches and does no range check, so the selection must start within the content
    // or substr throws.
    std::string selectedText() const { return fromUtf16(content.substr(at(selection.location), at(selection.length))); }

    std::optional<FieldRange> selectedRange() override {
        calls.push_back("selectedRange");
        if (!rangesReadable) return std::nullopt;
        return selection;
    }
    std::optional<std::string> text(FieldRange range) override {
        calls.push_back("text");
        if (!rangesReadable || !inside(range)) return std::nullopt;
        return fromUtf16(content.substr(at(range.location), at(range.length)));
    }
    bool select(FieldRange range) override {
        calls.push_back("select");
        if (!acceptsSelect || !inside(range)) return false;
        selection = range;
        return true;
    }
    Task<bool> selectBackward(long count) override {
        calls.push_back("selectBackward");
        if (count <= 0 || !keysAllowed) co_return false;
        const std::string before = fromUtf16(content.substr(0, at(selection.location + selection.length)));
        // Counts back from the end of the selection in whole characters: an emoji with a skin tone
        // counts as one, though it takes four UTF-16 units. The selection's end stays where it
        // was.
        const std::string kept = droppingLastCharacters(before, static_cast<std::size_t>(count));
        const std::size_t start = utf16Length(kept);
        selection = FieldRange::units(start, at(selection.location + selection.length) - start);
        co_return true;
    }
    Task<std::optional<std::string>> readSelection() override {
        calls.push_back("readSelection");
        co_return selectedText();
    }
    Task<void> collapseSelection() override {
        calls.push_back("collapseSelection");
        // The caret goes to the end of the selection, so collapsing after selectBackward returns
        // it to where it began.
        if (keysAllowed) selection = FieldRange{selection.location + selection.length, 0};
        co_return;
    }
    Task<bool> insert(std::string text) override {
        calls.push_back("insert");
        if (!insertWorks) co_return false;
        const std::u16string inserted = toUtf16(text);
        content.replace(at(selection.location), at(selection.length), inserted);
        // The caret lands after the new text, measured in UTF-16 units and not in the bytes of the
        // argument.
        selection = FieldRange::units(at(selection.location) + inserted.size(), 0);
        co_return true;
    }
    Task<bool> deleteSelection() override {
        calls.push_back("deleteSelection");
        if (!keysAllowed) co_return false;
        content.erase(at(selection.location), at(selection.length));
        selection.length = 0;
        co_return true;
    }

private:
    static std::size_t at(std::int64_t offset) { return static_cast<std::size_t>(offset); }
    bool inside(FieldRange range) const {
        // The sign tests must come first, because at() turns a negative offset into a huge
        // unsigned value. A range may end exactly at the end of the content: with 7 units {7, 0}
        // is inside and {5, 3} is not.
        return range.location >= 0 && range.length >= 0 && at(range.location) + at(range.length) <= content.size();
    }
};

} // namespace quillotte
