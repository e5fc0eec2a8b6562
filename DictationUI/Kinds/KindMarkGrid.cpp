/*
 * Turns path strings into painter paths and fits the grid into a rectangle. A Reader walks one
 * string a single time: run picks the command, perform reads its numbers and extends the path, and
 * arc converts elliptical arcs to cubics. The current point, the subpath start and the element
 * count carry over from command to command. A failure at any depth returns at once and discards
 * the whole path, so a caller never gets a partly read one.
 */
#include "DictationUI/Kinds/KindMarkGrid.h"

#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Graphemes.h"

#include <QPointF>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

namespace quillotte {

namespace {

bool isSeparator(const std::string& c) { return c == " " || c == "," || c == "\n" || c == "\t"; }

// The angle from a to b, in the range -π to π. The arc cosine gives the size and the sign of the
// cross product gives the direction: from (1, 0) to (0, -1) is -π/2. A vector without length gives
// 0, and the clamp keeps rounding from pushing the cosine outside what acos accepts.
double signedAngle(QPointF a, QPointF b) {
    const double lengths = std::hypot(a.x(), a.y()) * std::hypot(b.x(), b.y());
    if (!(lengths > 0)) return 0;
    const double cosine = std::clamp((a.x() * b.x() + a.y() * b.y()) / lengths, -1.0, 1.0);
    const double angle = std::acos(cosine);
    return a.x() * b.y() < a.y() * b.x() ? -angle : angle;
}

class Reader {
public:
    explicit Reader(std::string_view text) : chars_(characters(text)) {}

    std::optional<QPainterPath> run() {
        char command = 0; // 0: none
        while (true) {
            skipSeparators();
            if (at_ == chars_.size()) break;
            const std::string& next = chars_[at_];
            if (isLetter(next)) {
                ++at_;
                // A character of several bytes can't be a command, so the size is checked before
                // its first byte is looked up.
                if (next.size() != 1 || std::string_view("MLHVCAZmlhvcaz").find(next[0]) == std::string_view::npos)
                    return std::nullopt;
                command = next[0];
            } else {
                // Numbers without a letter repeat the last command, except that further pairs
                // after a move draw lines: "M0 0 5 5" moves to (0, 0) and then draws to (5, 5).
                if (command == 0) return std::nullopt;
                if (command == 'M') command = 'L';
                if (command == 'm') command = 'l';
            }
            if (!perform(command)) return std::nullopt;
            // A close reads no numbers, so repeating it for a stray number would never advance.
            // Clearing the command makes such a number fail instead.
            if (command == 'Z' || command == 'z') command = 0;
        }
        // Reached with no elements when the string is empty or holds only separators.
        if (elements_ == 0) return std::nullopt;
        return path_;
    }

private:
    void skipSeparators() {
        while (at_ < chars_.size() && isSeparator(chars_[at_])) ++at_;
    }

    std::optional<double> number() {
        skipSeparators();
        std::string taken;
        // A sign is taken only at the front, so "5-3" gives 5 and then -3 without a separator.
        if (at_ < chars_.size() && (chars_[at_] == "+" || chars_[at_] == "-")) taken += chars_[at_++];
        while (at_ < chars_.size() && (chars_[at_] == "." || isNumber(chars_[at_]))) taken += chars_[at_++];
        std::string_view digits = taken;
        // std::from_chars accepts a leading minus but no plus.
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        double value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // The whole text converts or the string fails: "", "-", ".", "0.5.5"
        // and numerals outside ASCII do not; too large a number does not either.
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value))
            return std::nullopt;
        return value;
    }

    // Reads exactly `count` numbers. On failure `out` may be partly filled, so callers must not
    // use it.
    bool numbers(double* out, int count) {
        for (int i = 0; i < count; ++i) {
            auto value = number();
            if (!value) return false;
            out[i] = *value;
        }
        return true;
    }

    bool perform(char command) {
        // In ASCII the lower case letters come after the upper case ones.
        const bool relative = command >= 'a';
        // Fixed before current_ moves, so all the points of one relative curve are measured from
        // where that curve starts.
        const QPointF base = relative ? current_ : QPointF(0, 0);
        double n[7];
        switch (command) {
        case 'M':
        case 'm':
            if (!numbers(n, 2)) return false;
            current_ = base + QPointF(n[0], n[1]);
            path_.moveTo(current_);
            start_ = current_;
            ++elements_;
            return true;
        case 'L':
        case 'l':
            if (!numbers(n, 2)) return false;
            current_ = base + QPointF(n[0], n[1]);
            lineTo(current_);
            return true;
        case 'H':
        case 'h':
            if (!numbers(n, 1)) return false;
            current_.setX(relative ? current_.x() + n[0] : n[0]);
            lineTo(current_);
            return true;
        case 'V':
        case 'v':
            if (!numbers(n, 1)) return false;
            current_.setY(relative ? current_.y() + n[0] : n[0]);
            lineTo(current_);
            return true;
        case 'C':
        case 'c':
            if (!numbers(n, 6)) return false;
            path_.cubicTo(base + QPointF(n[0], n[1]), base + QPointF(n[2], n[3]), base + QPointF(n[4], n[5]));
            current_ = base + QPointF(n[4], n[5]);
            ++elements_;
            return true;
        case 'A':
        case 'a': {
            if (!numbers(n, 7)) return false;
            const QPointF end = base + QPointF(n[5], n[6]);
            // The flags are read as ordinary numbers and any value but 0 sets them, so two flags
            // need a separator: "01" would be taken as one number.
            arc(n[0], n[1], n[2], n[3] != 0, n[4] != 0, end);
            // Set to the exact end, so rounding in the last cubic piece does not shift the
            // commands that follow.
            current_ = end;
            return true;
        }
        case 'Z':
        case 'z':
            path_.closeSubpath();
            // Relative commands after a close are measured from the subpath's start, not from the
            // last point drawn.
            current_ = start_;
            ++elements_;
            return true;
        }
        return false;
    }

    void lineTo(QPointF to) {
        path_.lineTo(to);
        ++elements_;
    }

    void arc(double rx, double ry, double degrees, bool largeArc, bool sweep, QPointF end) {
        const QPointF start = current_;
        // A zero radius would divide by zero below, and equal ends do not determine a centre, so
        // both cases go to lineTo.
        if (rx == 0 || ry == 0 || start == end) {
            lineTo(end);
            return;
        }
        rx = std::abs(rx);
        ry = std::abs(ry);
        const double phi = degrees * std::numbers::pi / 180;
        const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
        // Half the chord, turned by -phi in the next two lines so that the ellipse's axes line up
        // with x and y.
        const double dx = (start.x() - end.x()) / 2, dy = (start.y() - end.y()) / 2;
        const double x1p = cosPhi * dx + sinPhi * dy;
        const double y1p = cosPhi * dy - sinPhi * dx;
        const double lambda = x1p * x1p / (rx * rx) + y1p * y1p / (ry * ry);
        // The radii are too small to span the chord, so both grow by the same factor until they
        // just do. With radii of 1 and a chord of 4, lambda is 4 and the radii become 2, which
        // gives a half circle.
        if (lambda > 1) {
            rx *= std::sqrt(lambda);
            ry *= std::sqrt(lambda);
        }
        const double rx2 = rx * rx, ry2 = ry * ry;
        const double denominator = rx2 * y1p * y1p + ry2 * x1p * x1p;
        // Distance factor from the chord's middle to the centre. After the radii were enlarged the
        // numerator is about 0 and rounding can make it negative, hence the max before the square
        // root.
        double k =
            denominator > 0 ? std::sqrt(std::max(0.0, rx2 * ry2 - rx2 * y1p * y1p - ry2 * x1p * x1p) / denominator) : 0;
        // Two ellipses of this size pass through both ends, and the sign picks one centre. From
        // (0, 0) to (1, 1) with radii 1, no large arc and sweep set, k stays 1 and the centre is
        // (0, 1).
        if (largeArc == sweep) k = -k;
        const double cxp = k * rx * y1p / ry;
        const double cyp = -k * ry * x1p / rx;
        const double cx = cosPhi * cxp - sinPhi * cyp + (start.x() + end.x()) / 2;
        const double cy = sinPhi * cxp + cosPhi * cyp + (start.y() + end.y()) / 2;
        // The directions from the centre to the start and to the end, scaled to a unit circle so
        // that their angles are the ellipse's parameters. In the example above u is (0, -1) and v
        // is (1, 0), so theta1 is -π/2 and delta is π/2.
        const QPointF u((x1p - cxp) / rx, (y1p - cyp) / ry);
        const QPointF v((-x1p - cxp) / rx, (-y1p - cyp) / ry);
        const double theta1 = signedAngle(QPointF(1, 0), u);
        double delta = std::fmod(signedAngle(u, v), 2 * std::numbers::pi);
        // signedAngle gives the shorter way round. When its direction disagrees with the flag, the
        // arc goes the other way: a quarter turn of +90° without sweep becomes -270°.
        if (!sweep && delta > 0) delta -= 2 * std::numbers::pi;
        if (sweep && delta < 0) delta += 2 * std::numbers::pi;
        // At least one piece, so the division below is valid even for a zero angle. An arc of 200°
        // becomes three pieces of about 66.7° each.
        const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(delta) / (std::numbers::pi / 2))));
        const double step = delta / pieces;
        const double t = std::tan(step / 2);
        // The share of the tangent used as the length of the control handles, with the sign of
        // step. For a quarter turn t is 1 and alpha is (√7 - 1) / 3, about 0.549.
        const double alpha = std::sin(step) * (std::sqrt(4 + 3 * t * t) - 1) / 3;
        const auto point = [&](double theta) {
            return QPointF(cx + rx * cosPhi * std::cos(theta) - ry * sinPhi * std::sin(theta),
                           cy + rx * sinPhi * std::cos(theta) + ry * cosPhi * std::sin(theta));
        };
        const auto derivative = [&](double theta) {
            return QPointF(-rx * cosPhi * std::sin(theta) - ry * sinPhi * std::cos(theta),
                           -rx * sinPhi * std::sin(theta) + ry * cosPhi * std::cos(theta));
        };
        for (int i = 0; i < pieces; ++i) {
            const double a = theta1 + i * step, b = a + step;
            path_.cubicTo(point(a) + alpha * derivative(a), point(b) - alpha * derivative(b), point(b));
            ++elements_;
        }
    }

    std::vector<std::string> chars_;
    std::size_t at_ = 0;
    QPointF current_{0, 0};
    QPointF start_{0, 0};
    QPainterPath path_;
    // Counts what was added, with one for each cubic piece of an arc. run uses it to tell an empty
    // result from a drawn one.
    int elements_ = 0;
};

} // namespace

std::optional<QPainterPath> KindMarkGrid::parse(std::string_view pathData) { return Reader(pathData).run(); }

// Each string gets its own Reader, so a relative first command starts from the origin and not from
// where the previous string ended.
std::optional<QPainterPath> KindMarkGrid::geometry(const std::vector<std::string_view>& strings) {
    QPainterPath combined;
    for (std::string_view string : strings) {
        auto path = parse(string);
        if (!path) return std::nullopt;
        combined.addPath(*path);
    }
    return combined;
}

// normalized() turns a negative width or height into a positive one. Points are scaled first and
// then moved: for a rectangle of 60 by 48 at the origin the scale is 2 and x0 is 6, so grid point
// (24, 24) lands on (54, 48).
QTransform KindMarkGrid::transform(const QRectF& rect) {
    const QRectF r = rect.normalized();
    const double scale = std::min(r.width(), r.height()) / side;
    const double drawn = side * scale;
    const double x0 = r.left() + (r.width() - drawn) * 0.5;
    const double y0 = r.top() + (r.height() - drawn) * 0.5;
    return QTransform::fromTranslate(x0, y0).scale(scale, scale);
}

} // namespace quillotte
