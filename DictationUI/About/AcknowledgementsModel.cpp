#include "DictationUI/About/AcknowledgementsModel.h"

#include <algorithm>

namespace quillotte {

namespace {

std::string_view orZero(std::string_view value) { return value.empty() ? std::string_view("0") : value; }

} // namespace

AcknowledgementsModel AcknowledgementsModel::make(std::string_view appName, std::string_view version,
                                                  std::string_view build) {
    AcknowledgementsModel model;
    model.appName = appName.empty() ? std::string(defaultAppName) : std::string(appName);
    model.versionLine = makeVersionLine(version, build);
    return model;
}

std::string AcknowledgementsModel::makeVersionLine(std::string_view version, std::string_view build) {
    return "Version " + appVersionText(version, build);
}

std::string AcknowledgementsModel::appVersionText(std::string_view version, std::string_view build) {
    std::string text(orZero(version));
    text += " (build ";
    text += orZero(build);
    text += ")";
    return text;
}

std::string AcknowledgementsModel::windowTitle() const { return "About " + appName; }

std::string AcknowledgementsModel::headerAccessibleName() const { return appName + ", " + versionLine; }

std::string AcknowledgementsModel::componentAccessibleName(const Acknowledgement& component) {
    std::string name(component.name);
    name += ", ";
    name += component.role;
    name += ", licence ";
    name += component.licence;
    return name;
}

double AcknowledgementsModel::spacing(double base, double readingScale) { return base * std::max(readingScale, 1.0); }

} // namespace quillotte
