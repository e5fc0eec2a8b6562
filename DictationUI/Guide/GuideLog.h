#pragma once

#include <functional>
#include <string>

namespace quillotte {

// What the guide has to say to the log. The view library has no log of its
// own: the application installs a sink that writes these lines to its log
// (category "Guide", info level, arguments public); tests install one that
// keeps them. Without a sink nothing is written.
namespace GuideLog {

enum class Event {
    // Argument: the source, a file's path or "data handed in".
    rigDidNotLoad,
    // Arguments: the asset's name and the path of the images' bundle.
    layerMissing,
};

// The line's format, printf-style with %{public}s for each argument.
const char* format(Event event);
// The line with its arguments in place, for people and tests.
std::string message(Event event, const std::string& first, const std::string& second = {});

using Sink = std::function<void(Event event, const std::string& first, const std::string& second)>;
void setSink(Sink sink);
void write(Event event, const std::string& first, const std::string& second = {});

} // namespace GuideLog

} // namespace quillotte
