#include "Platform/Language/FakeNameTagger.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
