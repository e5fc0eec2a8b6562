#pragma once

#include <QString>

class QWidget;

namespace quillotte {

// How the home page's blocks read to assistive technology: a block read as
// one element, whose texts, symbols and rings are not read on their own;
// and the drawings (the quote mark, the waveform, the line between the
// hero's columns) that are not read at all.
namespace HomeAccessibility {

// `widget` is read as one element named `name`; `value` is what it says
// beside its name, such as a ring's value. Called before anything else sets
// the widget's accessible name: the first name set makes Qt's reading of a
// widget, and keeps it.
void makeSingleElement(QWidget* widget, const QString& name, const QString& value = {});
// Changes the value of a block made one element.
void setValue(QWidget* widget, const QString& value);
// `widget` and what it holds are not read; called on a widget just made,
// before anything names it.
void hide(QWidget* widget);

} // namespace HomeAccessibility

} // namespace quillotte
