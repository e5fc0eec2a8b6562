#include "DictationUI/History/HistoryWindowView.h"

#include "DictationUI/Kit/SymbolImage.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quillotte {

const char* sectionTitle(HistoryWindowSection section) {
    return section == HistoryWindowSection::insights ? "Insights" : "History";
}

HistoryWindowView::HistoryWindowView(Pages pages, bool showsSectionPicker, QWidget* parent)
    : QWidget(parent), pages_(std::move(pages)) {
    setObjectName("historyWindowView");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    picker_ = new QButtonGroup(this);
    picker_->setExclusive(true);
    auto* bar = new QWidget;
    bar->setObjectName("sectionPicker");
    bar->setAccessibleName(QStringLiteral("Choose History or Insights"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 8, 8, 0);
    barLayout->setSpacing(0);
    barLayout->addStretch(1);
    for (HistoryWindowSection section : allCases<HistoryWindowSection>()) {
        auto* segment = new QPushButton(QString::fromLatin1(sectionTitle(section)));
        segment->setObjectName(QString::fromLatin1(caseName(section).data()));
        segment->setCheckable(true);
        segment->setChecked(section == section_);
        segment->setIcon(QIcon(QPixmap::fromImage(SymbolImage::render(
            section == HistoryWindowSection::history ? "clock" : "chart.bar", QSizeF(14, 14), QColor(0, 0, 0, 200)))));
        picker_->addButton(segment, int(section));
        barLayout->addWidget(segment);
    }
    barLayout->addStretch(1);
    bar->setVisible(showsSectionPicker);
    layout->addWidget(bar);
    stack_ = new QStackedWidget;
    layout->addWidget(stack_, 1);
    QObject::connect(picker_, &QButtonGroup::idClicked, this,
                     [this](int id) { setSection(static_cast<HistoryWindowSection>(id)); });
    ensurePage(section_);
    setWindowTitle(QString::fromLatin1(sectionTitle(section_)));
}

QWidget* HistoryWindowView::page(HistoryWindowSection section) const { return made_[std::size_t(section)]; }

QWidget* HistoryWindowView::ensurePage(HistoryWindowSection section) {
    QWidget*& page = made_[std::size_t(section)];
    if (!page) {
        const auto& make = section == HistoryWindowSection::history ? pages_.history : pages_.insights;
        page = make ? make() : new QWidget;
        stack_->addWidget(page);
        propagateEnvironment(page, environment_);
    }
    return page;
}

void HistoryWindowView::setSection(HistoryWindowSection section) {
    if (auto* button = picker_->button(int(section))) button->setChecked(true);
    if (section == section_ && made_[std::size_t(section)]) return;
    section_ = section;
    stack_->setCurrentWidget(ensurePage(section));
    setWindowTitle(QString::fromLatin1(sectionTitle(section)));
    if (window() != this) window()->setWindowTitle(windowTitle());
    if (onSectionChange) onSectionChange(section);
}

void HistoryWindowView::setEnvironment(const ViewEnvironment& environment) { environment_ = environment; }

} // namespace quillotte
