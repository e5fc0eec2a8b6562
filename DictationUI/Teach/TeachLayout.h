#pragma once

#include "DictationUI/Design/EditorialType.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace quillotte {

class TextBlock;

// The small pieces every voice screen is built of. Main thread.
namespace TeachLayout {

// A text shown verbatim in the style.
TextBlock* text(const std::string& content, const TextStyle& style, QWidget* parent);
// A heading for accessibility too.
TextBlock* heading(const std::string& content, const TextStyle& style, QWidget* parent);
// A leading-aligned column on the widget, no margins.
QVBoxLayout* column(QWidget* widget, int spacing);
QHBoxLayout* row(QWidget* widget, int spacing);
// A widget holding a column, added to `into`.
QWidget* columnWidget(QWidget* parent, int spacing, QVBoxLayout** layout);
// The content at most `maximumWidth` wide at the leading edge, as tall as
// it needs at that width, also to a host that sizes by hint (a plain
// maximum width, or a host layout with an alignment, loses the wrapped height).
QWidget* capped(QWidget* content, int maximumWidth, QWidget* parent);

// The styles of the voice screens as made from an environment, for
// EnvironmentStyles.
TextStyle eyebrowStyle(const ViewEnvironment& environment);
// The eyebrow style wrapping onto a second line before it shrinks or
// truncates, for the screens whose eyebrow may run long.
TextStyle twoLineEyebrowStyle(const ViewEnvironment& environment);
TextStyle readingStyle(const ViewEnvironment& environment);

// Texts whose styles are made from the view environment: made again from
// each environment the view is given, so the app's text size reaches them.
class EnvironmentStyles {
public:
    using Style = std::function<TextStyle(const ViewEnvironment&)>;
    // Styles the block from `environment` now and from every later one.
    TextBlock* add(TextBlock* block, Style style, const ViewEnvironment& environment);
    void apply(const ViewEnvironment& environment) const;

private:
    std::vector<std::pair<TextBlock*, Style>> texts_;
};

} // namespace TeachLayout

} // namespace quillotte
