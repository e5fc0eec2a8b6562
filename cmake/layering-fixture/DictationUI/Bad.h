#pragma once
#include "ZudavavozIze/Session/DictationSessionCoordinator.h"
