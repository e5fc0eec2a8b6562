#pragma once

// The draft is the history store's record type; the session builds it.
#include "DictationData/Records/DictationDraft.h"
