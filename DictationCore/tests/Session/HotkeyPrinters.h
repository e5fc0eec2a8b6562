/*
 * Prints hotkey states, events, actions and transitions as readable text when a gtest comparison
 * fails. gtest finds these overloads by argument-dependent lookup, so they must stay in the
 * namespace of the types they print. They are inline so that several test files can include them.
 */
#pragma once

// Readable gtest output for the trigger machine's values.

#include "DictationCore/Session/HotkeyEvent.h"
#include "DictationCore/Session/HotkeyTransition.h"

#include <ostream>

namespace quillotte {

inline void PrintTo(const HotkeyState& s, std::ostream* os) {
    *os << caseName(s);
    if (const auto* p = s.getIf<HotkeyState::PendingHold>()) *os << "(downAt " << p->downAt << ")";
    if (const auto* h = s.getIf<HotkeyState::Holding>()) *os << "(startedAt " << h->startedAt << ")";
    if (const auto* l = s.getIf<HotkeyState::Locked>()) *os << "(startedAt " << l->startedAt << ")";
}

inline void PrintTo(const HotkeyEvent& e, std::ostream* os) {
    *os << caseName(e) << "(";
    // Only this event carries a key code; the time follows for all of them.
    if (const auto* k = e.getIf<HotkeyEvent::OtherKeyDown>()) *os << "key " << k->keyCode << ", ";
    *os << e.at() << ")";
}

inline void PrintTo(const HotkeyAction& a, std::ostream* os) {
    *os << caseName(a);
    if (const auto* arm = a.getIf<HotkeyAction::ArmHoldTimer>()) *os << "(" << arm->deadline << ")";
    if (const auto* tap = a.getIf<HotkeyAction::RegisterTap>()) *os << "(" << tap->at << ")";
}

// Reuses the printers above to give the state, then its actions in order, comma-separated in
// brackets. Empty brackets mean that nothing was to be done.
inline void PrintTo(const HotkeyTransition& t, std::ostream* os) {
    PrintTo(t.state, os);
    *os << " [";
    for (std::size_t i = 0; i < t.actions.size(); ++i) {
        if (i) *os << ", ";
        PrintTo(t.actions[i], os);
    }
    *os << "]";
}

} // namespace quillotte
