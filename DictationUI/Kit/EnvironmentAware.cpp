/*
 * Walks a widget tree depth first and hands the environment to each widget that implements
 * EnvironmentAware; the cast is dynamic because that interface is no QObject.
 */
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QWidget>

namespace quillotte {

namespace {
void visit(QWidget* widget, const ViewEnvironment& environment) {
    if (auto* aware = dynamic_cast<EnvironmentAware*>(widget)) aware->setEnvironment(environment);
    for (QObject* child : widget->children())
        if (auto* w = qobject_cast<QWidget*>(child)) visit(w, environment);
}
} // namespace

void propagateEnvironment(QWidget* root, const ViewEnvironment& environment) {
    if (root) visit(root, environment);
}

} // namespace quillotte
