/*
 * Ties a setting to a widget both ways: the row's callback writes the property, and a subscription
 * owned by the row brings changes made elsewhere back.
 */
#include "ZudavavozIze/SettingsWindow/SettingsBinding.h"

namespace quillotte::SettingsBinding {

namespace {

class Holder final : public QObject {
public:
    Holder(QObject* owner, Subscription subscription) : QObject(owner), subscription_(std::move(subscription)) {}

private:
    Subscription subscription_;
};

} // namespace

// The holder is a child of `owner`, so Qt deletes it, and the subscription with it, when the owner
// is destroyed.
void keep(QObject* owner, Subscription subscription) { new Holder(owner, std::move(subscription)); }

SettingsSwitchRow* switchRow(SettingProperty<bool>& property, const QString& title, std::optional<QString> detail,
                             std::optional<QString> hint) {
    // The callback holds the property by reference, so the property must outlive the row.
    auto* row = new SettingsSwitchRow(title, std::move(detail), std::move(hint), property.get(),
                                      [&property](bool on) { property = on; });
    keep(row, property.subscribe([row](const bool& on) { row->setOn(on); }));
    return row;
}

} // namespace quillotte::SettingsBinding
