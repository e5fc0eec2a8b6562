#pragma once
#include "ZudavavozIze/Pill/Bad.h"
