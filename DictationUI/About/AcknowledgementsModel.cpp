/*
 * Composes the texts the About window shows and reads the acknowledgements file from disk. The
 * caller passes the body text to make, for which readText is the source; a file that cannot be
 * used comes back as displayable text, so no error has to be handled.
 */
#include "DictationUI/About/AcknowledgementsModel.h"

#include "DictationCore/Text/Utf8.h"

#include <fstream>
#include <iterator>

namespace quillotte {

namespace {

// The result is a view of the caller's characters or of a literal, so it has to be used while the
// caller's string still exists.
std::string_view orZero(std::string_view value) { return value.empty() ? std::string_view("0") : value; }

} // namespace

AcknowledgementsModel AcknowledgementsModel::make(std::string_view appName, std::string_view version,
                                                  std::string_view build, std::string text) {
    AcknowledgementsModel model;
    model.appName = appName.empty() ? std::string(defaultAppName) : std::string(appName);
    model.versionLine = makeVersionLine(version, build);
    model.text = std::move(text);
    return model;
}

std::string AcknowledgementsModel::makeVersionLine(std::string_view version, std::string_view build) {
    std::string line = "Version ";
    line += orZero(version);
    line += " (build ";
    line += orZero(build);
    line += ")";
    return line;
}

std::string AcknowledgementsModel::appVersionText(std::string_view version, std::string_view build) {
    std::string text(orZero(version));
    text += " (";
    text += orZero(build);
    text += ")";
    return text;
}

std::string AcknowledgementsModel::readText(const std::filesystem::path& file) {
    // The overload taking an error_code does not throw; a path that cannot be examined simply
    // counts as no regular file.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::string(missingFileText);
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::string(missingFileText);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The view converts this text with QString::fromUtf8, which would put replacement characters
    // in place of malformed bytes.
    if (in.bad() || !isValidUtf8(text)) return std::string(missingFileText);
    return text;
}

std::string AcknowledgementsModel::windowTitle() const { return "About " + appName; }

std::string AcknowledgementsModel::headerAccessibleName() const { return appName + ", " + versionLine; }

} // namespace quillotte
