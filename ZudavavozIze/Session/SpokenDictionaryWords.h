#pragma once

#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Support/Uuid.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Session/PersonalizationReading.h"
#include "ZudavavozIze/Session/PersonalizationSaveResult.h"
#include "ZudavavozIze/Session/PillPresenting.h"

#include <memory>
#include <string>
#include <vector>

namespace quillotte {

// The words a dictation asked to add to the dictionary ("add … to my
// dictionary"): saved in the background, each answered on the pill, a saved
// one with an Undo that takes it out again. Without a store nothing is
// saved. Made with make(); main executor only.
class SpokenDictionaryWords final : public std::enable_shared_from_this<SpokenDictionaryWords> {
public:
    static std::shared_ptr<SpokenDictionaryWords> make(MainExecutor& main,
                                                       std::shared_ptr<PersonalizationReading> personalization,
                                                       std::shared_ptr<PillPresenting> pill);
    void save(std::vector<std::string> words);
    void undo(Uuid identifier);

private:
    SpokenDictionaryWords(MainExecutor& main, std::shared_ptr<PersonalizationReading> personalization,
                          std::shared_ptr<PillPresenting> pill);
    void showResults(const std::vector<std::string>& words, const std::vector<PersonalizationSaveResult>& results);

    MainExecutor& main_;
    const std::shared_ptr<PersonalizationReading> personalization_;
    const std::shared_ptr<PillPresenting> pill_;
    const platform::Logger log_{"Coordinator"};
};

} // namespace quillotte
