/*
 * Builds the filled text in one left-to-right pass; inserted words are not scanned again.
 */
#include "DictationCore/Teach/TemplateText.h"

namespace quillotte {

std::string fillTemplate(std::string_view format, std::string_view word) {
    std::string out;
    out.reserve(format.size() + word.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        const std::string_view rest = format.substr(i + 1);
        if (rest.starts_with("@")) {
            out += word;
            i += 1;
        } else if (rest.starts_with("1$@")) {
            out += word;
            // The loop's own increment passes the "%", so this skips just "1$@".
            i += 3;
        } else if (rest.starts_with("%")) {
            out += '%';
            i += 1;
        } else {
            // For "%d", the next turn copies the "d".
            out += '%';
        }
    }
    return out;
}

} // namespace quillotte
