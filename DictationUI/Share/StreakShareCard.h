#pragma once

#include "DictationUI/Design/DynamicColor.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Share/ShareCardContent.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

namespace quillotte {

enum class ShareCardGround { shared, page };

// The card's fixed point sizes: the exported picture is the same at any text size.
namespace ShareCardType {
inline constexpr double symbol = 26;
inline constexpr double figureLarge = 64;
inline constexpr double figureSmall = 46;
inline constexpr double caption = 17;
inline constexpr double facts = 15;
inline constexpr double name = 15;
inline constexpr double wordmark = 17;
// 46 from 100,000 up, else 64.
double figure(std::int64_t number);
} // namespace ShareCardType

// The shared ground's four fixed sRGB colours.
namespace ShareCardColors {
inline constexpr Rgba night{28 / 255.0, 28 / 255.0, 30 / 255.0, 1};
inline constexpr Rgba flame{249 / 255.0, 120 / 255.0, 41 / 255.0, 1};
inline constexpr Rgba ember{244 / 255.0, 103 / 255.0, 21 / 255.0, 1};
inline constexpr Rgba cream{255 / 255.0, 244 / 255.0, 234 / 255.0, 1};
} // namespace ShareCardColors

namespace ShareCardText {
struct Fitted {
    QString shown;
    double pointSize = 0;
};
// One line in `width` points: the font shrunk as far as `minimumScale` of
// its size, and only then the text cut with an ellipsis.
Fitted fit(QFont font, const QString& text, double width, double minimumScale);
} // namespace ShareCardText

// What the card draws, decided without a display.
struct ShareCardLayout {
    static constexpr double side = 360;
    static constexpr double ringSide = 210;
    static constexpr double ringLineWidth = 14;
    static constexpr double stackSpacing = 28;
    static constexpr double codeLimit = 72;
    static constexpr double codeInset = 8;

    // Where the card's stack begins and the gap between its children, for
    // children `parts` points tall in all with `gaps` gaps between them.
    struct Stack {
        double top = 0;
        double spacing = 0;
    };
    static Stack place(double parts, double gaps);

    // n × max(1, floor(72 / n)) points for a code of n modules; 0 for none.
    static double codeSide(int modules);
};

// A square picture of one achievement: the ring with its symbol, figure and
// caption, the facts of a voice score, and a footer with the wordmark, the
// first name and the code square. On the shared ground it uses only fixed
// colours and sizes; on the page ground it follows the appearance. Spoken
// as one element. Main thread.
class StreakShareCardView final : public QWidget, public EnvironmentAware {
public:
    StreakShareCardView(ShareCardContent content, ShareCardGround ground, QWidget* parent = nullptr);

    // Draws the card into a 360-point square at the painter's origin.
    static void paint(QPainter& painter, const ShareCardContent& content, ShareCardGround ground,
                      const ViewEnvironment& environment);

    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override { return {360, 360}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ShareCardContent content_;
    ShareCardGround ground_;
    ViewEnvironment environment_;
};

namespace ShareCardRenderer {
inline constexpr double side = 360;
inline constexpr double scale = 3;
// The card on the shared ground as an opaque 1080 × 1080 image; none when no
// image can be made.
std::optional<QImage> render(const ShareCardContent& content);
} // namespace ShareCardRenderer

} // namespace quillotte
