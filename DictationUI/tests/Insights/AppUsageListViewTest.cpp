// The usage list of "Where you dictate": its percentages, its spoken rows
// and its bars, drawn offscreen.
#include "DictationUI/Insights/AppUsageListView.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Kit/AppIconView.h"
#include "DictationUI/Kit/ApplicationIcon.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace quillotte {
namespace {

// Rows as the insights build them: each share is the count over the total.
std::vector<AppUsageRow> rowsOf(std::vector<std::pair<const char*, std::int64_t>> counts) {
    // Summed before any row is built, because each share needs the finished total. Counts of 4, 3
    // and 1 give 8, hence shares of 0.5, 0.375 and 0.125. At least one count must be above zero,
    // or the division would be 0.0 by 0.0, which is not a number.
    std::int64_t total = 0;
    for (const auto& [name, count] : counts) total += count;
    std::vector<AppUsageRow> rows;
    for (const auto& [name, count] : counts)
        rows.push_back({std::string("org.example.") + name, name, std::nullopt, count, double(count) / double(total)});
    return rows;
}

// Paints the widget into an image of its own size. The fill comes first because a new QImage holds
// uninitialised pixels, which would make two equal drawings compare as different.
QImage drawn(QWidget& view) {
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image);
    return image;
}

// Dictations into Quillotte's own windows show its icon, never the dashed
// square of an application that has none.
TEST(AppUsageList, QuillottesOwnRowShowsItsIcon) {
    // Qt needs an application object before the first widget is constructed.
    testing::ensureApplication();
    // Serves as the reference for an application without an icon. Its size of 20 must match the
    // icons below, since images of different sizes are unequal whatever they show.
    AppIconView unknown(QStringLiteral("org.example.nothing-installed"), 20);
    const QImage dashed = drawn(unknown);
    for (const char* identifier : {ApplicationIcon::themeName, "quillotte"}) {
        SCOPED_TRACE(identifier);
        EXPECT_TRUE(AppIconView::iconFor(QString::fromLatin1(identifier)).has_value());
        AppIconView own(QString::fromLatin1(identifier), 20);
        // The lookup above can succeed while the view still paints the fallback, so the pixels are
        // compared too.
        EXPECT_NE(drawn(own), dashed);
    }
}

// A share of 0.125 is 12.5 %, which must read 13% where rounding halves to even would give 12%.
// The cases 29/200 and 57/200 are halves too, 14.5 % and 28.5 %, but have no exact binary form, so
// they catch a calculation that slips just under the half. 0.1449 lies truly below it and stays at
// 14%.
TEST(AppUsageList, PercentagesRoundHalvesAwayFromZero) {
    // clang-format off
    const struct { double share; const char* text; } cases[] = {
        {0.125, "13%"}, {0.004, "0%"},  {1.0,   "100%"}, {0.0, "0%"},
        {0.005, "1%"},  {0.001, "0%"},  {0.995, "100%"}, {0.5, "50%"},
        {29.0 / 200, "15%"}, {57.0 / 200, "29%"}, {0.1449, "14%"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.share);
        EXPECT_EQ(AppUsageListView::percentText(c.share), c.text);
    }
}

TEST(AppUsageList, SharesOfAllDictationsReadAsTheirRoundedPercentages) {
    // 1, 3 and 4 of 8: 12.5 %, 37.5 % and 50 %, halves away from zero; the
    // shown figures need not add up to 100.
    const auto eighths = rowsOf({{"Notes", 4}, {"Mail", 3}, {"Chat", 1}});
    std::vector<std::string> shown;
    double shares = 0;
    for (const AppUsageRow& row : eighths) {
        shown.push_back(AppUsageListView::percentText(row.share));
        shares += row.share;
    }
    // The shares themselves add up to one; only the rounded figures drift, here to 101.
    EXPECT_DOUBLE_EQ(shares, 1.0);
    EXPECT_EQ(shown, (std::vector<std::string>{"50%", "38%", "13%"}));
    // Thirds add up to 99.
    const auto thirds = rowsOf({{"Notes", 1}, {"Mail", 1}, {"Chat", 1}});
    for (const AppUsageRow& row : thirds) EXPECT_EQ(AppUsageListView::percentText(row.share), "33%");
}

TEST(AppUsageList, EachRowIsReadWithItsPercentageAndCount) {
    const AppUsageRow notes{"org.gnome.Notes", "Notes", std::nullopt, 17, 0.42};
    EXPECT_EQ(AppUsageListView::spokenLabel(notes), "Notes, 42%, 17 dictations");
    // The count is spoken on its own terms: a share that rounds to 0% still reports its one
    // dictation, in the singular.
    const AppUsageRow once{"org.gnome.Notes", "Notes", std::nullopt, 1, 0.001};
    EXPECT_EQ(AppUsageListView::spokenLabel(once), "Notes, 0%, 1 dictation");
    const AppUsageRow none{"org.gnome.Notes", "Notes", std::nullopt, 0, 0};
    EXPECT_EQ(AppUsageListView::spokenLabel(none), "Notes, 0%, 0 dictations");
}

// Tests that need real geometry or pixels share this setup, which makes sure the application
// exists before they build a view.
class AppUsageListDrawn : public ::testing::Test {
protected:
    void SetUp() override { testing::ensureApplication(); }

    // Gives the widget its width and preferred height, then shows it and runs pending events so
    // that the layouts settle before anything is measured or painted. Just the children are drawn,
    // without the window background, so the grey fill remains wherever they paint nothing. The
    // widget stays laid out afterwards, and callers read its geometry.
    static QImage layOut(QWidget& w, int width) {
        w.resize(width, w.sizeHint().height());
        w.show();
        QCoreApplication::processEvents();
        QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(128, 128, 128));
        w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    // Compares red, green and blue separately and ignores alpha. With the default tolerance a red
    // of 100 matches 124 but not 125.
    static bool near(QRgb a, QColor b, int tolerance = 24) {
        return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
               std::abs(qBlue(a) - b.blue()) <= tolerance;
    }
};

TEST_F(AppUsageListDrawn, WithoutRowsItSaysSo) {
    AppUsageListView view({});
    EXPECT_TRUE(view.rowViews().empty());
    // Stops the test here, because the next line dereferences the pointer.
    ASSERT_NE(view.emptyText(), nullptr);
    EXPECT_EQ(view.emptyText()->text(), "No apps recorded yet.");
}

TEST_F(AppUsageListDrawn, RowsKeepTheirColumnsAndTheBarShowsTheShare) {
    // Covers the full share, a share too small to draw to scale, and zero; the middle row also
    // carries the overlong name. The shares are set by hand and need not match the counts.
    std::vector<AppUsageRow> rows{
        {"org.example.full", "Everything", std::nullopt, 20, 1.0},
        {"org.example.tiny", "A name far too long for the column it is given", std::nullopt, 1, 0.001},
        {"org.example.none", "Nothing", std::nullopt, 0, 0.0},
    };
    AppUsageListView view(rows);
    const ViewEnvironment environment;
    // Must run before the loop, which reads positions and widths that are valid only once the
    // layout has settled.
    const QImage image = layOut(view, 420);
    ASSERT_EQ(view.rowViews().size(), 3u);

    const QColor brand = Painting::resolve(ColorToken::brandGraphic, environment);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].displayName);
        QWidget* row = view.rowViews()[i];
        if (i > 0) {
            // QRect's bottom is the last row inside the rectangle, hence the extra 1. A row at 0
            // with height 20 ends at 19, so a next row at 28 gives a gap of 28 - 19 - 1 = 8.
            EXPECT_EQ(row->y() - view.rowViews()[i - 1]->geometry().bottom() - 1, AppUsageListView::rowSpacing);
        }
        auto* name = row->findChild<QWidget*>("appUsageName");
        auto* bar = row->findChild<QWidget*>("usageBar");
        // The cast gives null when the part is missing or is no TextBlock, and the assertion below
        // catches both.
        auto* percent = dynamic_cast<TextBlock*>(row->findChild<QWidget*>("appUsagePercent"));
        ASSERT_TRUE(name && bar && percent);
        // Every row puts its parts in the same places, whatever the name.
        EXPECT_EQ(name->width(), AppUsageListView::nameWidth);
        EXPECT_EQ(name->x(), AppUsageListView::iconSize + AppUsageListView::partSpacing);
        EXPECT_EQ(bar->height(), AppUsageListView::barHeight);
        EXPECT_EQ(bar->x(), name->geometry().right() + 1 + AppUsageListView::partSpacing);
        EXPECT_EQ(percent->width(), AppUsageListView::percentWidth);
        // The percentage ends flush with the row's right edge, whose last column is the width less
        // 1.
        EXPECT_EQ(percent->geometry().right(), row->width() - 1);
        EXPECT_EQ(percent->text().toStdString(), AppUsageListView::percentText(rows[i].share));
        EXPECT_EQ(row->accessibleName().toStdString(), AppUsageListView::spokenLabel(rows[i]));
        // One element for a screen reader: its name, share and count, not its parts.
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(row);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->childCount(), 0);
        EXPECT_EQ(element->text(QAccessible::Name).toStdString(), AppUsageListView::spokenLabel(rows[i]));
        // A long name is cut to one line; the bar and the percentage stay put.
        const TextBlock::Layout nameLayout = dynamic_cast<TextBlock*>(name)->layoutFor(name->width());
        EXPECT_EQ(nameLayout.lines.size(), 1u);
        // Only the second row's name may be cut; the short ones must fit whole.
        EXPECT_EQ(nameLayout.truncated, i == 1);
    }
    // Maps a point of the bar into the view, because the image covers the whole view at one pixel
    // per point. Sampling at half height keeps clear of the curved corners.
    const auto barPixel = [&](int row, int x) {
        QWidget* bar = view.rowViews()[std::size_t(row)]->findChild<QWidget*>("usageBar");
        const QPoint at = bar->mapTo(&view, QPoint(x, bar->height() / 2));
        return image.pixel(at);
    };
    const int barWidth = view.rowViews()[0]->findChild<QWidget*>("usageBar")->width();
    // A share of 1 fills the track in the brand colour.
    EXPECT_TRUE(near(barPixel(0, 4), brand));
    // Mirrors the sample at 4: both lie four pixels in from their end, past most of the rounding.
    EXPECT_TRUE(near(barPixel(0, barWidth - 5), brand));
    // A tiny share is a 2-point stub of brand colour, the rest track.
    EXPECT_TRUE(near(barPixel(1, 1), brand, 80));
    EXPECT_FALSE(near(barPixel(1, barWidth / 2), brand));
    // A share of 0 shows no brand colour at all: its stub is the track's
    // colour laid over the track.
    EXPECT_FALSE(near(barPixel(2, 1), brand, 80));
    // A lower grey value is darker, so the stub may match the track or darken it but never lighten
    // it.
    EXPECT_LE(qGray(barPixel(2, 1)), qGray(barPixel(2, barWidth / 2)));
    EXPECT_EQ(barPixel(1, barWidth / 2), barPixel(2, barWidth / 2));
}

// The track and a full share are continuous capsules, not circular arcs.
TEST_F(AppUsageListDrawn, TheBarIsAContinuousCapsule) {
    AppUsageListView view({{"org.example.full", "Everything", std::nullopt, 20, 1.0}});
    // The returned image is not needed; the call gives the bar the final size that the drawings
    // below are made at.
    layOut(view, 420);
    QWidget* bar = view.rowViews().front()->findChild<QWidget*>("usageBar");
    ASSERT_NE(bar, nullptr);
    const QColor brand = Painting::resolve(ColorToken::brandGraphic, {});
    // Gives all three drawings the same size, opaque white ground and antialiasing, so that their
    // edge pixels blend alike and differ by shape alone.
    const auto onWhite = [&](const std::function<void(QPainter&)>& paint) {
        QImage image(bar->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter);
        return image;
    };
    const QRectF rect(bar->rect());
    const QImage shown = onWhite([&](QPainter& painter) { bar->render(&painter); });
    const QImage continuous = onWhite(
        [&](QPainter& painter) { painter.fillPath(RoundedShapes::continuous(rect, rect.height() / 2), brand); });
    const QImage circular = onWhite([&](QPainter& painter) {
        QPainterPath path;
        path.addRoundedRect(rect, rect.height() / 2, rect.height() / 2);
        painter.fillPath(path, brand);
    });
    // Counts the pixels whose channel differences sum to more than 12: 4, 4 and 4 pass as equal,
    // 5, 4 and 4 do not. Both images must have the same size, as the second is read at the first
    // one's coordinates.
    const auto differences = [](const QImage& a, const QImage& b) {
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
                count +=
                    std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 12;
            }
        return count;
    };
    // If the two references were equal, the strict comparison below could not hold for any bar, so
    // the test stops here with its own message.
    ASSERT_GT(differences(continuous, circular), 0) << "the two capsules must be told apart";
    // Asks which outline the bar is closer to instead of demanding identical pixels, which leaves
    // room for small painting differences.
    EXPECT_LT(differences(shown, continuous), differences(shown, circular));
}

} // namespace
} // namespace quillotte
