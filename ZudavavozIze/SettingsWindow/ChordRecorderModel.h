#pragma once

#include <functional>
#include <set>
#include <string>

namespace quillotte {

// Records a modifier chord: while recording, every set of modifiers held is
// shown, and every set of two or more that the owner accepts is stored at
// once; recording goes on until it is stopped. Main thread.
class ChordRecorderModel {
public:
    enum class Modifier { fn, control, option, shift, command };

    // The names of the modifiers, in the fixed order fn, control, option,
    // shift, command, joined by "+"; empty for none.
    static std::string chordText(const std::set<Modifier>& held);

    ChordRecorderModel(std::function<std::string()> read, std::function<void(const std::string&)> write,
                       std::function<bool(const std::string&)> accepts);

    bool isRecording() const { return recording_; }
    void start();
    void stop();
    void toggle() { recording_ ? stop() : start(); }
    // The modifiers held changed.
    void modifiersChanged(const std::set<Modifier>& held);
    // "Hold the keys…", the last set held, or the stored chord when idle.
    std::string displayText() const;

private:
    std::function<std::string()> read_;
    std::function<void(const std::string&)> write_;
    std::function<bool(const std::string&)> accepts_;
    bool recording_ = false;
    std::string captured_;
};

} // namespace quillotte
