#pragma once

#include "DictationUI/Kit/EnvironmentAware.h"

#include <QWidget>

#include <string>
#include <vector>

namespace quillotte {

class EditorialRows;

// The re-clean lab's results, one row per engine: its name and summary, the
// text it gave, and its detail line (time, or why it did not run). Shows
// what it is given. Main thread.
class ReCleanLabView final : public QWidget, public EnvironmentAware {
public:
    struct Row {
        std::string displayName;
        std::string summary;
        std::string after;
        std::string detail;
    };

    ReCleanLabView(const std::string& before, const std::vector<Row>& rows, QWidget* parent = nullptr);
    EditorialRows* rows() const { return rows_; }
    void setEnvironment(const ViewEnvironment& environment) override;

private:
    EditorialRows* rows_;
};

} // namespace quillotte
