#pragma once

#include "DictationCore/Concurrency/Subscription.h"
#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Teach/TeachSession.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace quillotte {

class GuideView;
class TakeStripView;
class TextBlock;

// The reading column of a session: the strip of its sentences, the
// eyebrow, the sentence to read, the guide beside the host's level meter,
// a hairline and the host's controls. Follows the session as it changes.
// Main thread.
class TeachSentenceView final : public QWidget, public EnvironmentAware {
public:
    TeachSentenceView(std::shared_ptr<TeachSession> session, std::string eyebrow, QWidget* meter, QWidget* controls,
                      QWidget* parent = nullptr);
    ~TeachSentenceView() override;

    void setEnvironment(const ViewEnvironment& environment) override;
    // The line above the sentence, as the host words it for the sentence now.
    void setEyebrow(const std::string& eyebrow);
    const GuideView* guide() const { return guide_; }
    const TakeStripView* strip() const { return strip_; }
    QString sentenceText() const;

private:
    void refresh();

    std::shared_ptr<TeachSession> session_;
    std::string eyebrow_;
    ViewEnvironment environment_;
    TakeStripView* strip_;
    TextBlock* eyebrowText_;
    TextBlock* sentence_;
    GuideView* guide_;
    std::vector<Subscription> subscriptions_;
};

// A segmented progress strip, 6 points high: one capsule per entry of
// `words`, as wide as its share of the words; done segments in the brand
// graphic colour, the current one in the brand fill, the rest quiet.
class VoiceSetStripView final : public QWidget, public EnvironmentAware {
public:
    VoiceSetStripView(std::vector<std::int64_t> words, std::int64_t done, std::string label, QWidget* parent = nullptr);
    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override { return {200, 6}; }
    // Segment widths for an offered width: the width less the 4-point gaps,
    // shared by words; all 0 when there are no words.
    static std::vector<double> segmentWidths(const std::vector<std::int64_t>& words, double width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::int64_t> words_;
    std::int64_t done_;
    ViewEnvironment environment_;
};

} // namespace quillotte
