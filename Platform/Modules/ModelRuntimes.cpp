/*
 * Runs a loader at most once and keeps its outcome, a table of makers or a reason, under a mutex,
 * so a caller that arrives during the load waits and then gets the same result.
 */
#include "Platform/Modules/ModelRuntimes.h"

#include "Platform/Modules/ModelRuntimesModule.h"

namespace quillotte::platform {

ModelRuntimes::ModelRuntimes(Loader loader, std::string where)
    : loader_(std::move(loader)), where_(std::move(where)), loaded_(tl::unexpected(std::string("not loaded yet"))) {}

std::shared_ptr<ModelRuntimes> ModelRuntimes::fromModule() {
    return std::make_shared<ModelRuntimes>([] { return ModelRuntimesModule::load(ModelRuntimesModule::candidates()); },
                                           std::string(ModelRuntimesModule::fileName));
}

tl::expected<const ModelRuntimesEntry*, std::string> ModelRuntimes::entry() {
    std::lock_guard lock(mutex_);
    if (tried_) return loaded_;
    // Set before the loader runs, so a failure is kept too and is not tried again.
    tried_ = true;
    loaded_ = loader_();
    // A null table is refused like a wrong version; it is tested first so that the version is not
    // read through it.
    if (loaded_ && (!*loaded_ || (*loaded_)->version != ModelRuntimesEntry::currentVersion))
        loaded_ = tl::unexpected("the model runtimes (" + where_ + ") are of another version than this program");
    if (loaded_)
        log_.notice("the model runtimes are loaded (%{public}s)", where_);
    else
        log_.error("the model runtimes cannot be loaded: %{public}s; Whisper and the on-device language model "
                   "cannot run",
                   loaded_.error());
    return loaded_;
}

bool ModelRuntimes::isLoaded() const {
    std::lock_guard lock(mutex_);
    return tried_ && loaded_.has_value();
}

} // namespace quillotte::platform
