/*
 * Supplies the PrintTo overloads that gtest finds by argument-dependent lookup, which is why they
 * live in the namespace of the types they print. Each writes the case name or log name, and some
 * add payload. The larger values reuse the smaller ones: a transition prints its state and
 * effects, and a state prints its error or reason.
 */
#pragma once

// Readable gtest output for the session machine's values.

#include "DictationCore/Session/SessionEvent.h"
#include "DictationCore/Session/SessionTransition.h"

#include <ostream>

namespace quillotte {

inline void PrintTo(const CleanupFailure& f, std::ostream* os) { *os << f.logName(); }
inline void PrintTo(const BlockedInsertionReason& r, std::ostream* os) {
    *os << caseName(r);
    // Just this reason shows its payload; the others print as a bare name.
    if (const auto* deny = r.getIf<BlockedInsertionReason::AppOnDenyList>()) *os << "(" << deny->bundleIdentifier << ")";
}
inline void PrintTo(const SessionError& e, std::ostream* os) {
    *os << caseName(e);
    if (const auto* f = e.getIf<SessionError::SpeechEngineFailed>()) *os << "(" << f->code << ")";
}

inline void PrintTo(const SessionState& s, std::ostream* os) {
    *os << caseName(s);
    if (const auto* r = s.getIf<SessionState::Refining>()) *os << "(\"" << r->transcript << "\")";
    // The stream prints a bool as 0 or 1, so cleaned text ends in "raw 0".
    if (const auto* i = s.getIf<SessionState::Inserting>()) *os << "(\"" << i->text << "\", raw " << i->isRaw << ")";
    if (const auto* f = s.getIf<SessionState::RawFallback>()) {
        *os << "(\"" << f->transcript << "\", ";
        PrintTo(f->reason, os);
        *os << ")";
    }
    if (const auto* b = s.getIf<SessionState::BlockedInsertion>()) {
        *os << "(\"" << b->text << "\", ";
        PrintTo(b->reason, os);
        *os << ")";
    }
    if (const auto* d = s.getIf<SessionState::Done>()) *os << "(" << d->wordCount << ", raw " << d->wasRaw << ")";
    if (const auto* e = s.getIf<SessionState::Error>()) {
        *os << "(";
        PrintTo(e->error, os);
        *os << ")";
    }
}

// Payloads are left out, so two events of the same case print alike even when they differ.
inline void PrintTo(const SessionEvent& e, std::ostream* os) { *os << caseName(e); }

inline void PrintTo(const SessionEffect& e, std::ostream* os) {
    *os << caseName(e);
    if (const auto* r = e.getIf<SessionEffect::RunCleanup>()) *os << "(\"" << r->transcript << "\")";
    if (const auto* i = e.getIf<SessionEffect::Insert>()) *os << "(\"" << i->text << "\", raw " << i->isRaw << ")";
    if (const auto* c = e.getIf<SessionEffect::CopyToPasteboard>()) *os << "(\"" << c->text << "\")";
}

inline void PrintTo(const SessionTransition& t, std::ostream* os) {
    PrintTo(t.state, os);
    *os << " [";
    for (std::size_t i = 0; i < t.effects.size(); ++i) {
        // The separator goes before each effect but the first; without effects the output ends in
        // "[]".
        if (i) *os << ", ";
        PrintTo(t.effects[i], os);
    }
    *os << "]";
}

} // namespace quillotte
