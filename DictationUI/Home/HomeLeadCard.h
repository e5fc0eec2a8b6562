#pragma once

#include "DictationUI/Home/HomePageState.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Motion/Animation.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>
#include <vector>

class QMenu;

namespace quillotte {

class QuietButton;
class TextBlock;

// The lead card of the home page: the last dictation with its facts, a
// Copy button (which reads "Copied" for 1.2 s) and a Share button whose
// menu sends the text by e-mail or saves it, or, before anything was
// dictated, how to dictate. Main thread.
class HomeLeadCard final : public QWidget {
public:
    static constexpr int copiedMilliseconds = 1200;

    HomeLeadCard(const std::optional<HomePageRules::Latest>& latest, const HomePageState& state,
                 const HomePageActions& actions, const ViewEnvironment& environment, QWidget* parent = nullptr);

    TextBlock* text() const { return text_; }
    QuietButton* copyButton() const { return copy_; }
    // None when the page was given no way to share.
    QuietButton* shareButton() const { return share_; }
    // The share menu, made on the first press of Share.
    QMenu* shareMenu() const { return shareMenu_; }
    QWidget* rowLine() const { return rowLine_; }
    bool showsCopied() const { return showsCopied_; }
    void finishCopiedForTesting();
    // Moves every running reset of "Copied" on by `milliseconds`.
    void advanceCopiedForTesting(int milliseconds);
    // How Copy turns into "Copied" (the settle spring) and back (the short
    // fade); at once under Reduce Motion.
    static std::optional<Animation> copiedChange(bool copied, bool reduceMotion);

private:
    void setCopied(bool copied);

    TextBlock* text_ = nullptr;
    QuietButton* copy_ = nullptr;
    QuietButton* share_ = nullptr;
    QMenu* shareMenu_ = nullptr;
    QWidget* rowLine_ = nullptr;
    std::vector<QPointer<QVariantAnimation>> resets_;
    bool reduceMotion_ = false;
    bool showsCopied_ = false;
};

} // namespace quillotte
