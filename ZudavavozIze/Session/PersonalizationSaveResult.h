#pragma once

#include "DictationCore/Personalization/Service/PersonalizationSaveResult.h"
