#include "Platform/Language/FakeNameTagger.h"
