#include "ZudavavozIze/Commands/CommandsPage.h"

#include "DictationUI/Commands/CommandsPageView.h"
#include "ZudavavozIze/Commands/CommandsPageModel.h"

namespace quillotte::CommandsPage {

QWidget* make(AppSettings& settings, std::function<void()> openSettings) {
    auto* model = new CommandsPageModel(settings, std::move(openSettings));
    auto* view = new CommandsPageView(model->content(), [model] { model->openDictionarySettings(); });
    // The view's own members, its watch of the model among them, are gone by then.
    QObject::connect(view, &QObject::destroyed, [model] { delete model; });
    return view;
}

} // namespace quillotte::CommandsPage
