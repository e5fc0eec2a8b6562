/*
 * Routes the guide's events to the application's log through a sink that owns its logger, so
 * install() leaves nothing else to keep alive.
 */
#include "ZudavavozIze/App/GuideLogging.h"

#include "DictationUI/Guide/GuideLog.h"
#include "Platform/Log/Logger.h"

namespace quillotte::GuideLogging {

void install() {
    GuideLog::setSink(
        [log = platform::Logger("Guide")](GuideLog::Event event, const std::string& first, const std::string& second) {
            switch (event) {
            case GuideLog::Event::rigDidNotLoad:
                // Only the first argument is used here; the second is dropped.
                log.info("guide rig did not load, QuibRig.json from %{public}s", first);
                return;
            case GuideLog::Event::layerMissing:
                log.info("guide layer missing for %{public}s, bundle %{public}s", first, second);
                return;
            }
        });
}

} // namespace quillotte::GuideLogging
