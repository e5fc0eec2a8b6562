#include "DictationCleanup/Tidy/Bad.h"
#include "Platform/Language/FakeNameTagger.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
