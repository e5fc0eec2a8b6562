/*
 * Runs the shared workspace contract against FakeWorkspace. The backend keeps a map from window
 * numbers to the applications they stand for; bringing a window to the front hands its application
 * to the fake, and the contract reads it back through the Workspace interface.
 */
#include "Platform/Workspace/FakeWorkspace.h"
#include "Platform/tests/Workspace/WorkspaceContract.h"

#include <cctype>
#include <map>

namespace quillotte::platform {
namespace {

// Windows stand for the applications a test puts in front: an application
// is named by its window's class, as no desktop entry is installed.
class FakeBackend {
public:
    Workspace& workspace() { return workspace_; }
    unsigned long open(const std::string& instanceName, const std::string& className, std::int32_t process) {
        // The class goes before the instance: "terminal" with "XTerm" gives the name "XTerm" and
        // the identifier "xterm". With both empty, name and identifier stay unset and the process
        // alone is known.
        const std::string& name = className.empty() ? instanceName : className;
        RunningApplication application{std::nullopt, process, std::nullopt};
        if (!name.empty()) {
            std::string identifier = name;
            // tolower is undefined for negative values, which a plain char may hold, hence the
            // cast.
            for (char& c : identifier) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            application.applicationIdentifier = identifier;
            application.localizedName = name;
        }
        // Numbers start at 1 and are not reused, so 0 names no window.
        windows_[++last_] = application;
        return last_;
    }
    void bringToFront(unsigned long window) { workspace_.setFrontmostApplication(windows_.at(window)); }
    void focusNothing() { workspace_.setFrontmostApplication(std::nullopt); }
    std::int32_t processOf(unsigned long window) { return *windows_.at(window).processIdentifier; }

private:
    FakeWorkspace workspace_;
    std::map<unsigned long, RunningApplication> windows_;
    unsigned long last_ = 0;
};

INSTANTIATE_TYPED_TEST_SUITE_P(FakeWorkspace, WorkspaceContract, FakeBackend);

} // namespace
} // namespace quillotte::platform
