#pragma once

#include <QString>
#include <QUrl>

#include <tl/expected.hpp>

#include <string>

namespace quillotte {

// Where the home page's Share menu sends the last dictation.
namespace HomeShare {

// A mailto link whose body is the text. Every character but the unreserved
// ones is percent-encoded, so no text can add a recipient, a subject or
// another field to the message.
QUrl mailLink(const std::string& text);

// Writes the text to the file as UTF-8, whole or not at all: a file that was
// there stays as it was when the write fails. Error: what went wrong.
tl::expected<void, std::string> saveText(const QString& path, const std::string& text);

} // namespace HomeShare

} // namespace quillotte
