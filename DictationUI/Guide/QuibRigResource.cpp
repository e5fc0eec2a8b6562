#include "DictationUI/Guide/GuideLog.h"
#include "DictationUI/Guide/QuibRig.h"

#include <QFile>
#include <QFileInfo>

namespace quillotte {

const char* QuibRig::resourcePath() { return ":/guide/QuibRig.json"; }

std::optional<QuibRig> QuibRig::load(std::optional<std::string_view> data) {
    std::string bytes;
    std::string source;
    if (data) {
        bytes = std::string(*data);
        source = "data handed in";
    } else {
        QFile file(QString::fromLatin1(resourcePath()));
        if (!file.exists()) {
            // Not in the bundle: the log names the bundle the file was looked for in.
            GuideLog::write(GuideLog::Event::rigDidNotLoad, QFileInfo(file).path().toStdString());
            return std::nullopt;
        }
        source = resourcePath();
        if (!file.open(QIODevice::ReadOnly)) {
            GuideLog::write(GuideLog::Event::rigDidNotLoad, source);
            return std::nullopt;
        }
        const QByteArray read = file.readAll();
        bytes.assign(read.constData(), static_cast<std::size_t>(read.size()));
    }
    auto rig = decode(bytes);
    if (rig) return std::move(*rig);
    // A file that decodes but ships no "2x" entry is not logged.
    if (rig.error().kind != RigDecodingError::Kind::noScale) GuideLog::write(GuideLog::Event::rigDidNotLoad, source);
    return std::nullopt;
}

const std::optional<QuibRig>& QuibRig::shared() {
    static const std::optional<QuibRig> rig = load();
    return rig;
}

bool QuibRig::preload() { return shared().has_value(); }

} // namespace quillotte
