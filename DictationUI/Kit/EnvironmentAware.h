#pragma once

#include "DictationUI/Design/ViewEnvironment.h"

class QWidget;

namespace quillotte {

// A view that draws by the environment. A window hands its environment to
// every such view below it with `propagateEnvironment`; a change restyles
// them at once.
class EnvironmentAware {
public:
    virtual ~EnvironmentAware() = default;
    virtual void setEnvironment(const ViewEnvironment& environment) = 0;
};

// `root` and every widget below it that is EnvironmentAware, parents first.
void propagateEnvironment(QWidget* root, const ViewEnvironment& environment);

} // namespace quillotte
