/*
 * Builds the user's text for a fault by visiting whichever case it holds.
 */
#include "DictationSpeech/CoreAI/CoreAIEngineFault.h"

namespace quillotte {

std::string CoreAIEngineFault::message() const {
    // One overload per case and no catch-all, so a case added to the variant will not compile
    // until it has a text here. DigestMismatch names the asset but leaves both digests out.
    struct Text {
        std::string operator()(const ManifestMissing&) const { return "No manifest.json in the folder"; }
        std::string operator()(const ManifestUnreadable& c) const { return "manifest.json could not be read: " + c.reason; }
        std::string operator()(const AssetMissing& c) const { return c.assetName + " is missing"; }
        std::string operator()(const DigestMismatch& c) const { return c.assetName + " does not match its checksum"; }
        std::string operator()(const SignatureUnexpected& c) const {
            return "The export is not the expected shape: " + c.reason;
        }
        std::string operator()(const NoAppGroup&) const { return "No App Group on this build"; }
        std::string operator()(const VocabularyMissing&) const { return "The vocabulary resource is missing"; }
        std::string operator()(const NotPrepared&) const { return "Not loaded yet"; }
    };
    return std::visit(Text{}, value);
}

} // namespace quillotte
