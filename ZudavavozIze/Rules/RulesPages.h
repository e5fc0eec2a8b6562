#pragma once

#include "DictationCore/Concurrency/Executor.h"

#include <functional>
#include <memory>

class QWidget;

namespace quillotte {

class AppFormattingCenter;
class AppSettings;
class PersonalizationStore;

// The Kinds and Rules pages of the main window, made from the narrow
// services they read: the personalization store (absent when it did not
// open), the formatting center (absent early in start-up, so it is asked for
// each time), the settings and the main executor.
namespace RulesPages {

struct Services {
    std::shared_ptr<PersonalizationStore> store;
    std::function<AppFormattingCenter*()> formatting;
    AppSettings* settings = nullptr;
    Executor* main = nullptr;
};

QWidget* makeKindsPage(const Services& services);
QWidget* makeRulesPage(const Services& services);

} // namespace RulesPages

} // namespace quillotte
