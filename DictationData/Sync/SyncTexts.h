#pragma once

#include <array>
#include <string_view>

namespace quillotte {

// Every sentence sync shows, in one place so the wording stays the same
// across the settings, the status line and the background-work list. This
// build offers no sync service, so the texts speak of sync in general and of
// "this computer" or "this phone": iCloud, a Mac, an iPhone, a TestFlight or
// disk image build, signing or a provisioning profile would be untrue here.
struct SyncTexts {
    static constexpr std::string_view thisComputer = "this computer";
    static constexpr std::string_view thisPhone = "this phone";

    static constexpr std::string_view notLeader =
        "Only the app syncs. The keyboard reads the same data without touching the sync service.";
    static constexpr std::string_view notOffered = "This build has no sync entitlement, so sync stays off.";
    // No build for this desktop carries it, so where another build would be named, what is true is said.
    static constexpr std::string_view notOfferedComputer = "Everything stays on this computer.";
    static constexpr std::string_view notOfferedPhone = "Everything stays on this phone.";
    static constexpr std::string_view otherStore =
        "This build is set up for a different sync container, so sync stays off.";
    static constexpr std::string_view schemaMismatch =
        "This version reads a different data shape. Update Quillotte on both devices before turning sync on.";
    static constexpr std::string_view storeRefusedStart =
        "The sync store would not open, so Quillotte is working from ";
    static constexpr std::string_view storeRefusedEnd = " alone. Turn the switch off and on again to try once more.";
    static constexpr std::string_view switchedOffStart =
        "Off. Your dictations, dictionary, snippets and rules stay on ";

    static constexpr std::string_view syncing = "Syncing now. Audio never syncs.";
    static constexpr std::string_view lastSyncedStart = "Last synced ";
    static constexpr std::string_view audioNeverSyncs = ". Audio never syncs.";
    static constexpr std::string_view firstSyncToCome = "On. The first sync starts on its own. Audio never syncs.";

    static constexpr std::string_view checking = "Checking the sync account\u2026";
    static constexpr std::string_view noAccountStart = "Sign in to the sync account on ";
    static constexpr std::string_view noAccountEnd = " to sync.";
    static constexpr std::string_view restricted = "Sync is not allowed for this account, so nothing can sync.";
    static constexpr std::string_view refused =
        "The sync service turned this build away. It needs a build with the sync container in its entitlements.";
    static constexpr std::string_view notAnswering =
        "The sync service is not answering. Quillotte keeps trying on its own.";

    // Every fixed text above, for the checks that read them all.
    static constexpr std::array<std::string_view, 21> all{
        thisComputer,    thisPhone,       notLeader,         notOffered,      notOfferedComputer, notOfferedPhone,
        otherStore,      schemaMismatch,  storeRefusedStart, storeRefusedEnd, switchedOffStart,   syncing,
        lastSyncedStart, audioNeverSyncs, firstSyncToCome,   checking,        noAccountStart,     noAccountEnd,
        restricted,      refused,         notAnswering};
};

} // namespace quillotte
