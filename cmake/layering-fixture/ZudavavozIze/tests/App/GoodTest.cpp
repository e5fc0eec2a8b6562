#include "ZudavavozIze/App/AppEnvironment.h"
