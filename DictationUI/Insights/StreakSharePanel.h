#pragma once

#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Share/ShareCardContent.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <optional>

class QAbstractButton;

namespace quillotte {
class TextBlock;
}

namespace quillotte {

// The panel that shares a streak or a milestone as a picture: a reduced
// preview of the share card, a note that the picture holds only the number
// and the name, and what Linux does with a picture: save it as a PNG file
// (the file panel, opened without a nested event loop) or copy it to the
// clipboard as an image. Done (or Escape) closes it. The picture is made
// once, when the panel is made. Main thread.
class StreakSharePanel final : public QDialog {
public:
    StreakSharePanel(ShareCardContent content, const ViewEnvironment& environment, QWidget* parent = nullptr);

    // "30 days in a row" with the locale's grouping.
    static QString shareTitle(const ShareCardContent& content, std::string_view locale);

    const ShareCardContent& content() const { return content_; }
    const std::optional<QImage>& picture() const { return picture_; }
    // Writes the picture as PNG; false when there is none or it cannot be written.
    bool savePicture(const QString& path) const;
    // Saves to the file chosen in the file panel; a failure is said in the
    // panel, under its buttons, until a later save succeeds.
    bool saveChosenFile(const QString& path);
    static constexpr const char* cannotSaveText = "The picture could not be saved. Pick another folder and try again.";
    // The line that says a save failed; hidden otherwise.
    TextBlock* saveProblem() const { return problem_; }
    // Puts the picture on the clipboard as an image; false without one.
    bool copyPicture() const;
    QAbstractButton* saveButton() const { return save_; }
    QAbstractButton* copyButton() const { return copy_; }
    QAbstractButton* doneButton() const { return done_; }

private:
    void chooseFile();

    ShareCardContent content_;
    std::optional<QImage> picture_;
    QAbstractButton* save_ = nullptr;
    QAbstractButton* copy_ = nullptr;
    QAbstractButton* done_ = nullptr;
    TextBlock* problem_ = nullptr;
};

} // namespace quillotte
