/*
 * Builds the parts that the dictionary and snippets panes redraw. The constructor gives the pane
 * its layout, and replacePage relies on that layout to swap one page for the next. The search bar
 * and file buttons are then added above a section's rows, with their signals tied to the pane as
 * receiver. What was typed outlives a redraw because it lives in the caller's observable, not in
 * the field.
 */
#include "DictationUI/Personalization/PanePageRebuild.h"

#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Personalization/PaneSection.h"
#include "DictationUI/Personalization/PersonalizationTypography.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillotte {

PanePageRebuild::PanePageRebuild(QWidget* pane) : pane_(pane) {
    auto* outer = new QVBoxLayout(pane);
    outer->setContentsMargins(0, 0, 0, 0);
}

EditorialPage* PanePageRebuild::replacePage() {
    if (page_) {
        // Hidden before it loses its parent, since a widget without one counts as a window of its
        // own. Deletion waits for the event loop because the redraw may have started in a signal
        // from a child of this page.
        page_->hide();
        page_->setParent(nullptr);
        page_->deleteLater();
    }
    auto* page = new EditorialPage(EditorialPageLayout{});
    page_ = page;
    pane_->layout()->addWidget(page);
    return page;
}

QLineEdit* PanePageRebuild::addSearchBar(PaneSection* section, const QString& prompt, QAbstractButton* add,
                                         Observable<std::string>& searchText, const ViewEnvironment& environment) {
    auto* bar = new QWidget;
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 4);
    auto* search = paneSearchField(prompt, environment);
    barLayout->addWidget(search, 1);
    add->setObjectName("add");
    barLayout->addWidget(add);
    section->addAboveRows(bar);
    // The observable is captured by reference, so it must live as long as the field can still send
    // edits.
    QObject::connect(search, &QLineEdit::textEdited, pane_,
                     [&searchText](const QString& text) { searchText.set(text.toStdString()); });
    // setText does not emit textEdited, so restoring the search writes nothing back to the
    // observable.
    search->setText(QString::fromStdString(searchText.get()));
    return search;
}

void PanePageRebuild::addFileButtons(PaneSection* files, std::function<void()> import,
                                     std::function<void(PersonalizationFileFormat)> exportAs,
                                     const ViewEnvironment& environment) {
    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(12);
    auto* importButton = new QPushButton("Import\u2026");
    importButton->setObjectName("import");
    auto* exportCsv = new QPushButton("Export CSV\u2026");
    exportCsv->setObjectName("exportCSV");
    auto* exportJson = new QPushButton("Export JSON\u2026");
    exportJson->setObjectName("exportJSON");
    const QFont interface =
        Painting::font(PersonalizationTypography::style(PersonalizationTypography::Role::interface, environment));
    for (QPushButton* button : {importButton, exportCsv, exportJson}) button->setFont(interface);
    buttonRow->addWidget(importButton);
    buttonRow->addWidget(exportCsv);
    buttonRow->addWidget(exportJson);
    buttonRow->addStretch(1);
    files->addAboveRows(buttons);
    QObject::connect(importButton, &QPushButton::clicked, pane_, std::move(import));
    // This handler copies exportAs and the next one moves it, so the two connections must keep
    // this order.
    QObject::connect(exportCsv, &QPushButton::clicked, pane_, [exportAs] { exportAs(PersonalizationFileFormat::csv); });
    QObject::connect(exportJson, &QPushButton::clicked, pane_,
                     [exportAs = std::move(exportAs)] { exportAs(PersonalizationFileFormat::json); });
}

} // namespace quillotte
