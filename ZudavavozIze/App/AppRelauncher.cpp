#include "ZudavavozIze/App/AppRelauncher.h"

#include "Platform/Log/Logger.h"

#include <string>
#include <unistd.h>
#include <vector>

namespace quillotte {

namespace {

const platform::Logger& restartLog() {
    static const platform::Logger log("AppRestart");
    return log;
}

} // namespace

void AppRelauncher::relaunch() {
    if (d_.runsUnderTestHost) {
        restartLog().notice("not restarting: this process is a test or a screenshot run");
        return;
    }
    if (!d_.launcher) return;
    // Our own executable through posix_spawn with an argument vector, in place of a shell script and an opener.
    // The new process waits until this one has gone (at most about 10 s)
    // before it starts.
    const std::vector<std::string> arguments{"--relaunch-after", std::to_string(::getpid())};
    if (auto launched = d_.launcher->launch(d_.launcher->currentExecutable(), arguments); !launched) {
        restartLog().error("could not start the relauncher, code %{public}ld", static_cast<long>(launched.error()));
        return;
    }
    // Not "so macOS decides": the desktop, not macOS, settles the right here.
    restartLog().notice("restarting so the post-event right is decided again");
    if (d_.terminate) d_.terminate();
}

} // namespace quillotte
