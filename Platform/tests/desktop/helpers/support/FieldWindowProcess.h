#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quillotte::testing {

// The toolkits of the test windows: Qt counts text offsets in UTF-16 units
// on the accessibility bus, GTK in code points.
enum class FieldToolkit { qt, gtk };

// Whether a window has the keyboard focus, as its toolkit sees it.
enum class FieldActivity {
    active,   // the toolkit has made it the active window
    inactive, // it has not, and no focus is on its way to it
    changing, // the focus has reached it, and the toolkit has not yet taken it in
};

// What the field window itself says about its field: the text, the
// selection [start, end) and the caret, in UTF-16 units.
struct FieldState {
    std::string text;
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::int64_t caret = 0;
    bool operator==(const FieldState&) const = default;
};

// A text-field window of the accessibility tests (Qt or GTK), run as a child
// process. The window is shown with its field focused when `start` returns;
// the process ends with this object (standard input closed, then SIGTERM,
// then SIGKILL).
class FieldWindowProcess {
public:
    // Fails the calling test (and returns null) when the window does not
    // come up within the time limit.
    static std::unique_ptr<FieldWindowProcess> start(const std::vector<std::string>& arguments,
                                                     FieldToolkit toolkit = FieldToolkit::qt);
    ~FieldWindowProcess();

    pid_t pid() const { return pid_; }
    unsigned long window() const { return window_; }
    // Asks the window for its field's state; none when it does not answer
    // within a few seconds.
    std::optional<FieldState> state();
    // Asks whether the window is the active one (has the keyboard focus),
    // as its toolkit sees it; none when it does not answer. A focus change
    // asked for while the answer is `changing` may be lost by the toolkit.
    std::optional<FieldActivity> activity();
    // Has the window show `count` labels, take them away again and move the
    // keyboard focus to a new button; false when it does not answer.
    bool churn(int count);

private:
    FieldWindowProcess(pid_t pid, int input, int output) : pid_(pid), input_(input), output_(output) {}
    // One line of the window's standard output, without its newline.
    std::optional<std::string> readLine(int timeoutMs);
    // Asks the question ("state", "active") under a number of its own; the
    // answer to that number, without the question and number.
    bool ask(const char* question);
    std::optional<std::string> answer(const char* question);

    pid_t pid_;
    int input_;
    int output_;
    unsigned long window_ = 0;
    std::string pending_;
    unsigned long questions_ = 0;
};

// The toolkit's name, for test names and traces.
const char* toolkitName(FieldToolkit toolkit);
inline void PrintTo(FieldToolkit toolkit, std::ostream* out) { *out << toolkitName(toolkit); }

} // namespace quillotte::testing
