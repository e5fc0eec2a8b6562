#include "DictationData/Sqlite/Good.h"
#include <sqlite3.h>
