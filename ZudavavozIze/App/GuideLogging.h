#pragma once

namespace quillotte {

// The guide's lines in the application's log: a rig that did not load and
// a layer image that is missing, under the category "Guide" at the info
// level with their arguments public. Installed once at launch, before the
// first guide is drawn; any thread.
namespace GuideLogging {

void install();

} // namespace GuideLogging

} // namespace quillotte
