/*
 * Stands in for the desktop's grants with plain public fields: a test sets the answers, runs the
 * code under test, then reads how often each right was requested. The preflight calls only report
 * a field and count nothing. Session abilities are not overridden here, so they stay unknown.
 */
#pragma once

#include "Platform/Permissions/PermissionGrants.h"

namespace quillotte::platform {

// The rights as a test sets them; requests grant what `requestGrants` says.
class FakePermissionGrants final : public PermissionGrants {
public:
    MicrophoneAuthorization microphone = MicrophoneAuthorization::notDetermined;
    bool listen = false;
    bool trusted = false;
    bool post = false;
    bool postNeedsNewLogin = false;
    std::optional<std::int64_t> globeKey;
    // What a request turns the right into.
    bool requestGrants = false;
    int microphoneRequests = 0, listenRequests = 0, trustPrompts = 0, postRequests = 0;

    MicrophoneAuthorization microphoneAuthorization() override { return microphone; }
    // Counts first, then answers from the state after the request. With requestGrants on, even
    // denied turns into authorized; with it off, the field stays as the test set it.
    bool requestMicrophone() override {
        ++microphoneRequests;
        if (requestGrants) microphone = MicrophoneAuthorization::authorized;
        return microphone == MicrophoneAuthorization::authorized;
    }
    bool preflightListenEventAccess() override { return listen; }
    bool requestListenEventAccess() override {
        ++listenRequests;
        if (requestGrants) listen = true;
        return listen;
    }
    // Counts a prompt even when trust is already there. requestGrants has no effect here: trust
    // changes only when the test sets the field.
    bool isProcessTrusted(bool prompt) override {
        if (prompt) ++trustPrompts;
        return trusted;
    }
    bool preflightPostEventAccess() override { return post; }
    bool requestPostEventAccess() override {
        ++postRequests;
        if (requestGrants) post = true;
        return post;
    }
    bool postEventAccessNeedsNewLogin() override { return postNeedsNewLogin; }
    std::optional<std::int64_t> globeKeyUsage() override { return globeKey; }
};

} // namespace quillotte::platform
