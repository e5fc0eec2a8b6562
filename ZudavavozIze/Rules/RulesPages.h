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
// each time), the settings and the main executor. Qt widgets have no view
// environment to find the composition root in, so these are handed in.
namespace RulesPages {

struct Services {
    std::shared_ptr<PersonalizationStore> store;
    std::function<AppFormattingCenter*()> formatting;
    AppSettings* settings = nullptr;
    Executor* main = nullptr;
    // Whether the clean-up model chosen is not in place, so that the rules
    // clean up in its stead (and read none of the rules page); none: the
    // choice is taken as it stands.
    std::function<bool()> cleanupModelIsMissing;
};

QWidget* makeKindsPage(const Services& services);
QWidget* makeRulesPage(const Services& services);

} // namespace RulesPages

} // namespace quillotte
