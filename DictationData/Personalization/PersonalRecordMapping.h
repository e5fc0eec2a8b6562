#pragma once

#include "DictationData/Records/AppStyleOverrideRecord.h"
#include "DictationData/Records/CleanupRuleRecord.h"
#include "DictationData/Records/DictionaryTermRecord.h"
#include "DictationData/Records/LearnedRuleRecord.h"
#include "DictationData/Records/SnippetRecord.h"
#include "DictationData/Records/SpeakerProfileRecord.h"
#include "DictationData/Records/SyncedSettingsRecord.h"

#include "DictationCore/Personalization/CustomKindRecord.h"

namespace quillotte {

class AppStyleOverride;
class CleanupRule;
class CustomKind;
class DictionaryTerm;
class LearnedRule;
class Snippet;
class SpeakerProfile;
class SyncedSettings;

// Stored personalization rows as the records that leave the store.
namespace PersonalRecordMapping {

DictionaryTermRecord record(const DictionaryTerm& row);
SnippetRecord record(const Snippet& row);
CleanupRuleRecord record(const CleanupRule& row);
CustomKindRecord record(const CustomKind& row);
// Examples oldest first; examples captured at the same time keep their order.
LearnedRuleRecord record(const LearnedRule& row);
SpeakerProfileRecord record(const SpeakerProfile& row);
AppStyleOverrideRecord record(const AppStyleOverride& row);
SyncedSettingsRecord record(const SyncedSettings& row);

} // namespace PersonalRecordMapping

} // namespace quillotte
