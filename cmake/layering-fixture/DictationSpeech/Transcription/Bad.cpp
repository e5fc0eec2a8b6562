#include "DictationSpeech/Transcription/Bad.h"
#include <sndfile.h>
#include <vector>
