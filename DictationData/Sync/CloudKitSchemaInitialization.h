#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <string>
#include <vector>

namespace quillotte {

// How the cloud schema of the synced configuration comes about: not from
// this code. The development schema appears with the first mirrored write of
// a signed-in device; production gets it only by hand, in the CloudKit Console.
namespace CloudKitSchemaInitialization {

enum class Availability { notReachableThroughPersistenceFramework };

// The manual steps, nineteen lines.
const std::string& developerSteps();
// The type names of the two configurations' models, in plain string order.
std::vector<std::string> syncedModelNames();
std::vector<std::string> localModelNames();

} // namespace CloudKitSchemaInitialization

template <>
struct EnumTable<CloudKitSchemaInitialization::Availability> {
    static constexpr std::array entries{
        EnumEntry{CloudKitSchemaInitialization::Availability::notReachableThroughPersistenceFramework,
                  "notReachableThroughPersistenceFramework"}};
};

} // namespace quillotte
