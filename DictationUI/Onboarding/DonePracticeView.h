#pragma once

#include "DictationCore/Pill/WaveformSampleBuffer.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Onboarding/DonePracticeState.h"

#include <QWidget>

#include <optional>

class QTextEdit;

namespace quillotte {

class TextBlock;
class WaveformView;

// The practice field at the end of set-up: a text editor that takes the
// keyboard focus as soon as it is shown, with a prompt while it is empty,
// and above it a strip with the live waveform while a dictation listens.
// The user's own dictation types into it like into any other field; the
// text is neither checked nor kept. Main thread.
class DonePracticeView final : public QWidget, public EnvironmentAware {
public:
    static constexpr int editorWidth = 460;
    static constexpr int editorHeight = 132;
    static constexpr int stripHeight = 20;

    explicit DonePracticeView(const DonePracticeState& state, QWidget* parent = nullptr);
    ~DonePracticeView() override;

    // The strip shows while a dictation listens, with the last waveform given.
    void setListening(bool listening);
    void setWaveform(const WaveformSampleBuffer& buffer);

    // A rich text editor that takes only plain text: a plain-text editor
    // cannot space its lines.
    QTextEdit* editor() const { return editor_; }
    bool showsPrompt() const;
    bool showsWaveform() const;
    void setEnvironment(const ViewEnvironment& environment) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshStrip();
    void refreshPrompt();
    void spaceLines();
    ViewEnvironment environment_;
    bool isListening_ = false;
    std::optional<WaveformSampleBuffer> waveform_;
    WaveformView* strip_;
    QTextEdit* editor_;
    // Half the body size between lines, kept on every paragraph.
    double lineSpacing_ = 0;
    TextBlock* prompt_;
};

} // namespace quillotte
