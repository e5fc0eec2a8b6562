/*
 * Provides two shared readers with fixed answers, one listing the application's container and one
 * listing none, each created on first use and handed out by reference.
 */
#include "DictationData/Sync/StaticEntitlementReader.h"

#include "DictationData/Model/SchemaRules.h"

namespace quillotte {

const StaticEntitlementReader& StaticEntitlementReader::entitled() {
    static const StaticEntitlementReader reader({std::string(SchemaRules::cloudKitContainerIdentifier)});
    return reader;
}

const StaticEntitlementReader& StaticEntitlementReader::unentitled() {
    static const StaticEntitlementReader reader({});
    return reader;
}

} // namespace quillotte
