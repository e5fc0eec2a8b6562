#pragma once
#include "Platform/Log/Logger.h"
#include <QString>
