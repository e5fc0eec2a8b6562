#pragma once

#include "DictationCore/Concurrency/Subscription.h"
#include "DictationUI/Settings/SettingsEditorial.h"
#include "ZudavavozIze/Settings/SettingProperty.h"

#include <QObject>

#include <functional>

namespace quillotte::SettingsBinding {

// Keeps the subscription for as long as `owner` lives.
void keep(QObject* owner, Subscription subscription);

// A switch row that writes the setting and follows it when it changes elsewhere.
SettingsSwitchRow* switchRow(SettingProperty<bool>& property, const QString& title, std::optional<QString> detail = {},
                             std::optional<QString> hint = {});

} // namespace quillotte::SettingsBinding
