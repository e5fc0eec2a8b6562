/*
 * Brings the login item in line with the setting, first on the call to observeLoginSetting and
 * then again after a change. The change callback posts observeLoginSetting to the main executor,
 * which applies the setting and sets up the next observation.
 */
#include "ZudavavozIze/App/LoginItemSync.h"

#include "DictationCore/Concurrency/Observable.h"
#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

std::shared_ptr<LoginItemSync> LoginItemSync::make(Dependencies dependencies) {
    return std::shared_ptr<LoginItemSync>(new LoginItemSync(std::move(dependencies)));
}

LoginItemSync::LoginItemSync(Dependencies dependencies) : d_(std::move(dependencies)) {}

void LoginItemSync::applyLoginItem() {
    platform::LoginItem* item = d_.loginItem.get();
    if (!item || !d_.launcher) return;
    if (d_.settings.launchAtLogin.get()) {
        // Registers on every pass with the setting on, even over an existing item, so the current
        // executable is passed anew; removal runs only if an item is registered.
        if (auto made = item->registerExecutable(d_.launcher->currentExecutable()); !made)
            log_.error("could not add the login item: %{public}s", made.error());
    } else if (item->isRegistered()) {
        if (auto removed = item->unregister(); !removed)
            log_.error("could not remove the login item: %{public}s", removed.error());
    }
}

void LoginItemSync::observeLoginSetting() {
    applyLoginItem();
    std::weak_ptr<LoginItemSync> weak = weak_from_this();
    MainExecutor* main = &d_.main;
    trackObservation([this] { return d_.settings.launchAtLogin.get(); },
                     [weak, main] {
                         main->post([weak] {
                             // Once the object is gone the lock fails and the chain of
                             // observations ends.
                             if (auto self = weak.lock()) self->observeLoginSetting();
                         });
                     });
}

} // namespace quillotte
