/*
 * Chooses a handler by the current state, and the handler chooses the next state and actions by
 * the event. A press goes from idle to pendingHold, then to holding once the timer fires late
 * enough, and back to idle on release. A press given up on the way waits in abandoned until the
 * trigger comes up. Nothing is kept between calls, so the owner must pass the returned state back
 * in.
 */
#include "DictationCore/Session/HotkeyReducer.h"

#include "DictationCore/Session/HotkeyKeyCodes.h"

namespace quillotte::HotkeyReducer {

namespace {

using Event = HotkeyEvent;
using State = HotkeyState;
using Action = HotkeyAction;

HotkeyTransition unchanged(const State& state) { return {state, {}}; }

HotkeyTransition fromIdle(const State& state, const Event& event, const HotkeyConfiguration& configuration) {
    if (const auto* down = event.getIf<Event::TriggerDown>())
        return {State::pendingHold(down->at), {Action::armHoldTimer(down->at.advanced(configuration.holdThreshold))}};
    return unchanged(state);
}

HotkeyTransition fromPendingHold(const State& state, const State::PendingHold& pending, const Event& event,
                                 const HotkeyConfiguration& configuration) {
    if (const auto* up = event.getIf<Event::TriggerUp>())
        return {State::idle(), {Action::cancelHoldTimer(), Action::registerTap(up->at)}};
    if (const auto* fired = event.getIf<Event::HoldTimerFired>()) {
        // Ignores a firing left over from an earlier press: with a threshold of 280 ms, a press at
        // 10.20 s is not turned into a hold by a firing at 10.28 s.
        if (fired->at.duration(pending.downAt) < configuration.holdThreshold) return unchanged(state);
        return {State::holding(fired->at), {Action::beginSession()}};
    }
    if (const auto* key = event.getIf<Event::OtherKeyDown>()) {
        if (HotkeyKeyCodes::isNonCancelling(key->keyCode)) return unchanged(state);
        // Not idle, because the trigger is still down: a repeated TriggerDown would start a new
        // press there, while abandoned ignores it.
        return {State::abandoned(), {Action::cancelHoldTimer()}};
    }
    if (event.is<Event::CancelRequested>()) return {State::abandoned(), {Action::cancelHoldTimer()}};
    return unchanged(state);
}

HotkeyTransition fromHolding(const State& state, const State::Holding& holding, const Event& event,
                             const HotkeyConfiguration& configuration) {
    if (event.is<Event::TriggerUp>()) return {State::idle(), {Action::endSession()}};
    if (const auto* key = event.getIf<Event::OtherKeyDown>()) {
        if (HotkeyKeyCodes::isNonCancelling(key->keyCode)) return unchanged(state);
        // Measured from when the hold was recognised, not from the trigger's press.
        if (key->at.duration(holding.startedAt) < configuration.otherKeyCancelWindow)
            return {State::abandoned(), {Action::cancelSession()}};
        return unchanged(state);
    }
    if (event.is<Event::CancelRequested>()) return {State::abandoned(), {Action::cancelSession()}};
    return unchanged(state);
}

HotkeyTransition fromLocked(const State& state, const Event& event) {
    // The release that follows this press reaches idle, which ignores it, so it does not count as
    // a tap.
    if (event.is<Event::TriggerDown>()) return {State::idle(), {Action::endSession()}};
    if (event.is<Event::CancelRequested>()) return {State::idle(), {Action::cancelSession()}};
    return unchanged(state);
}

HotkeyTransition fromAbandoned(const State& state, const Event& event) {
    // No actions are needed, since the timer or session was already cancelled on the way into this
    // state.
    if (event.is<Event::TriggerUp>()) return {State::idle(), {}};
    return unchanged(state);
}

} // namespace

HotkeyTransition reduce(const HotkeyState& state, const HotkeyEvent& event, const HotkeyConfiguration& configuration) {
    if (const auto* pending = state.getIf<State::PendingHold>())
        return fromPendingHold(state, *pending, event, configuration);
    if (const auto* holding = state.getIf<State::Holding>()) return fromHolding(state, *holding, event, configuration);
    if (state.is<State::Locked>()) return fromLocked(state, event);
    if (state.is<State::Abandoned>()) return fromAbandoned(state, event);
    // Idle is the one state left after the tests above; a new state needs its own test before this
    // line.
    return fromIdle(state, event, configuration);
}

} // namespace quillotte::HotkeyReducer
