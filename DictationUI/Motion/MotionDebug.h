#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// A development switch: play one motion sequence frozen at a chosen
// progress, named by the launch arguments "-motionSequence NAME" and
// "-motionFreeze NUMBER". Off unless a development build turns `isEnabled`
// on; while off every surface animates normally. Main thread only.
namespace MotionDebug {

enum class Sequence { appear, sweep, arrival, panel, underline };

// Whether the switch is on; false at start.
bool isEnabled();
void setEnabled(bool enabled);

// The launch arguments as read once from the process's argument list.
const std::vector<std::string>& launchArguments();

// True when enabled and "-motionFreeze" carried a number.
bool isFrozen();
// The frozen progress when enabled and "-motionSequence" names `sequence`.
std::optional<double> isRunning(Sequence sequence);
std::optional<Sequence> sequenceFromArguments();

// The same rules over a given argument list: a flag's value is the argument
// right after its first occurrence; the freeze is a decimal number clamped to
// [0, 1], anything else is no freeze.
std::optional<Sequence> sequenceIn(const std::vector<std::string>& arguments);
std::optional<double> freezeIn(const std::vector<std::string>& arguments);

} // namespace MotionDebug

template <>
struct EnumTable<MotionDebug::Sequence> {
    static constexpr std::array entries{
        EnumEntry{MotionDebug::Sequence::appear, "appear"},   EnumEntry{MotionDebug::Sequence::sweep, "sweep"},
        EnumEntry{MotionDebug::Sequence::arrival, "arrival"}, EnumEntry{MotionDebug::Sequence::panel, "panel"},
        EnumEntry{MotionDebug::Sequence::underline, "underline"},
    };
};
template <>
struct RawValueTable<MotionDebug::Sequence> : CaseNameRawValues<MotionDebug::Sequence> {};

} // namespace quillotte
