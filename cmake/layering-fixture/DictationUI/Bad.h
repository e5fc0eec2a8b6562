#pragma once
#include "ZudavavozIze/Session/DictationSessionCoordinator.h"
#include "DictationData/Records/CleanupRuleRecord.h"
#include "DictationData/Model/ModelContext.h"
