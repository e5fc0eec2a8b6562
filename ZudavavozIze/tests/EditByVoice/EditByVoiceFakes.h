/*
 * Scripted doubles for the four things an edit by voice depends on: reading the selection, hearing
 * the instruction, rewriting text and applying the result. A test chooses the answers by setting
 * plain fields, and counters and vectors record what was called. Each coroutine answers without
 * awaiting anything, so no scheduler time has to pass for it. Nothing is locked, so a test should
 * touch the fields only while no other thread is calling.
 */
#pragma once

#include "DictationCleanup/EditByVoice/EditRewriting.h"
#include "DictationCore/Support/Cancelled.h"
#include "ZudavavozIze/EditByVoice/EditApplying.h"
#include "ZudavavozIze/EditByVoice/VoiceInstructionListening.h"
#include "ZudavavozIze/Selection/SelectionReading.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillotte::testing {

struct FakeSelectionReader final : SelectionReading {
    // A read does not use this up: each read gives the same selection until a test changes it, and
    // nullopt means nothing is selected.
    std::optional<SelectedText> next;
    int reads = 0;
    Task<std::optional<SelectedText>> readSelection() override {
        ++reads;
        co_return next;
    }
    void select(std::string text, std::string context = {}) {
        next = SelectedText{std::move(text), std::string("org.example.Editor"), SelectionSource::accessibility,
                            std::move(context)};
    }
};

// Hears `transcript` at every finish; `beginFails` makes recording refuse.
struct FakeInstructionListener final : VoiceInstructionListening {
    std::optional<std::string> transcript;
    bool beginFails = false;
    int prepares = 0, begins = 0, finishes = 0;
    bool listening = false;
    Task<void> prepareInstruction() override {
        ++prepares;
        co_return;
    }
    Task<tl::expected<void, AnyError>> beginListening() override {
        ++begins;
        // The call is counted before the refusal, so `begins` counts attempts, and `listening`
        // stays false.
        if (beginFails) co_return tl::unexpected(AnyError(Cancelled{}));
        listening = true;
        co_return tl::expected<void, AnyError>{};
    }
    Task<tl::expected<std::string, AnyError>> finishListening() override {
        ++finishes;
        // The old value is kept before it is cleared, so a finish with no begin, or a second
        // finish, fails as cancelled even when a transcript is set.
        const bool was = listening;
        listening = false;
        if (!was || !transcript) co_return tl::unexpected(AnyError(Cancelled{}));
        co_return *transcript;
    }
};

struct FakeRewriter final : EditRewriting {
    // Rewriting is refused by default, so an edit that succeeds without setting this did not need
    // the model.
    tl::expected<std::string, EditRewriteError> answer = tl::unexpected(EditRewriteError::modelUnavailable());
    std::vector<std::pair<std::string, std::string>> calls;
    Task<tl::expected<std::string, EditRewriteError>> rewrite(std::string selection, std::string instruction) override {
        calls.emplace_back(selection, instruction);
        co_return answer;
    }
};

struct FakeEditApplier final : EditApplying {
    std::optional<InsertionError> pasteError;
    std::optional<InsertionError> deleteError;
    bool undoAnswer = true;
    std::vector<std::string> pasted;
    int deletes = 0, undos = 0;
    // Sees each pasted text first, as a field would.
    std::function<void(const std::string&)> onPaste;
    Task<tl::expected<void, InsertionError>> paste(std::string text) override {
        // A refused paste is neither shown to `onPaste` nor recorded.
        if (pasteError) co_return tl::unexpected(*pasteError);
        if (onPaste) onPaste(text);
        pasted.push_back(std::move(text));
        co_return tl::expected<void, InsertionError>{};
    }
    Task<tl::expected<void, InsertionError>> deleteSelection() override {
        if (deleteError) co_return tl::unexpected(*deleteError);
        ++deletes;
        co_return tl::expected<void, InsertionError>{};
    }
    Task<bool> undoLastEdit() override {
        ++undos;
        co_return undoAnswer;
    }
};

} // namespace quillotte::testing
