// A window with one text field, for the accessibility tests:
//   quillotte-test-field-window [--text T] [--cursor N] [--select START LENGTH]
//                               [--password] [--multiline] [--edit-menu]
//                               [--app-name NAME]
// Positions are in UTF-16 units. --app-name gives the application the name
// the accessibility bus shows for it. --edit-menu adds a menu bar whose Edit
// menu's Copy copies the field's selection. Prints "ready <window id>" on standard
// output once the field is shown with its text, caret and focus. A
// "state <n>" line on standard input is answered with the field's own view,
// "state <n> <start> <end> <caret> <text>", offsets in UTF-16 units and the
// text's UTF-8 bytes in hex; an "active <n>" line with "active <n> 1" while
// the window is the application's active one (it has the keyboard focus),
// "active <n> 0" while it is not and no focus is on its way to it, and
// "active <n> changing" while the compositor's focus has reached it and Qt
// has not yet made it the active window (the asker's number <n> tells a
// late answer from the one it waits for);
// a "churn N" line shows N labels in the window, takes them away again,
// moves the keyboard focus to a button and answers "churned".
// Runs until it is terminated or its standard input closes.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString text;
    int cursor = -1, selectStart = -1, selectLength = 0;
    bool password = false, multiline = false, editMenu = false, secondField = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--text" && i + 1 < args.size()) text = args[++i];
        else if (a == "--cursor" && i + 1 < args.size()) cursor = args[++i].toInt();
        else if (a == "--select" && i + 2 < args.size()) {
            selectStart = args[++i].toInt();
            selectLength = args[++i].toInt();
        } else if (a == "--password") password = true;
        else if (a == "--multiline") multiline = true;
        else if (a == "--edit-menu") editMenu = true;
        else if (a == "--second-field") secondField = true;
        else if (a == "--app-name" && i + 1 < args.size())
            QCoreApplication::setApplicationName(args[++i]);
    }

    QWidget window;
    window.setWindowTitle("Quillotte test field");
    auto* layout = new QVBoxLayout(&window);
    QWidget* field = nullptr;
    if (multiline) {
        auto* edit = new QPlainTextEdit(&window);
        edit->setPlainText(text);
        QTextCursor c = edit->textCursor();
        if (selectStart >= 0) {
            c.setPosition(selectStart);
            c.setPosition(selectStart + selectLength, QTextCursor::KeepAnchor);
        } else {
            c.setPosition(cursor >= 0 ? cursor : static_cast<int>(text.size()));
        }
        edit->setTextCursor(c);
        field = edit;
    } else {
        auto* edit = new QLineEdit(&window);
        if (password) edit->setEchoMode(QLineEdit::Password);
        edit->setText(text);
        if (selectStart >= 0) edit->setSelection(selectStart, selectLength);
        else edit->setCursorPosition(cursor >= 0 ? cursor : static_cast<int>(text.size()));
        field = edit;
    }
    layout->addWidget(field);
    // Tab moves the focus there.
    if (secondField) layout->addWidget(new QLineEdit(&window));
    if (editMenu) {
        auto* bar = new QMenuBar(&window);
        QAction* copy = bar->addMenu("&Edit")->addAction("&Copy");
        QObject::connect(copy, &QAction::triggered, [field] {
            if (auto* line = qobject_cast<QLineEdit*>(field)) line->copy();
            else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) plain->copy();
        });
        layout->setMenuBar(bar);
    }
    window.resize(400, 120);
    window.show();
    field->setFocus();

    auto printState = [field](const std::string& question) {
        QString value;
        int start = 0, end = 0, caret = 0;
        if (auto* line = qobject_cast<QLineEdit*>(field)) {
            value = line->text();
            caret = line->cursorPosition();
            start = line->hasSelectedText() ? line->selectionStart() : caret;
            end = line->hasSelectedText() ? line->selectionEnd() : caret;
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
            value = plain->toPlainText();
            const QTextCursor c = plain->textCursor();
            caret = c.position();
            start = c.selectionStart();
            end = c.selectionEnd();
        }
        const QByteArray bytes = value.toUtf8().toHex();
        std::printf("state %s %d %d %d %s\n", question.c_str(), start, end, caret,
                    bytes.isEmpty() ? "-" : bytes.constData());
        std::fflush(stdout);
    };
    std::string pendingInput;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            app.quit();
            return;
        }
        pendingInput.append(buffer, static_cast<size_t>(n));
        for (size_t newline; (newline = pendingInput.find('\n')) != std::string::npos;) {
            const std::string line = pendingInput.substr(0, newline);
            pendingInput.erase(0, newline + 1);
            if (line.rfind("state ", 0) == 0) printState(line.substr(6));
            if (line.rfind("churn ", 0) == 0) {
                auto* box = new QWidget(&window);
                auto* rows = new QVBoxLayout(box);
                for (int i = std::atoi(line.c_str() + 6); i > 0; --i) rows->addWidget(new QLabel("row", box));
                layout->addWidget(box);
                QApplication::processEvents();
                delete box;
                QApplication::processEvents();
                auto* button = new QPushButton("Done", &window);
                layout->addWidget(button);
                button->setFocus();
                std::printf("churned\n");
                std::fflush(stdout);
            }
            if (line.rfind("active ", 0) == 0) {
                // isActiveWindow() is true as soon as the compositor's focus
                // reaches the window; Qt makes it the application's active
                // window (what its widgets go by) only later, from its event
                // queue. On Wayland, a focus that leaves again before then is
                // never taken away: the window stays the active one until the
                // focus comes and goes once more. So the focus has come only
                // once the application has taken it in, and gone once neither
                // says so.
                const char* activity = QApplication::activeWindow() == &window ? "1"
                                       : window.isActiveWindow()               ? "changing"
                                                                               : "0";
                std::printf("active %s %s\n", line.c_str() + 7, activity);
                std::fflush(stdout);
            }
        }
    });
    QTimer::singleShot(0, [&] {
        std::printf("ready %llu\n", static_cast<unsigned long long>(window.winId()));
        std::fflush(stdout);
    });
    return app.exec();
}
