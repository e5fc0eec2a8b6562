// An application's icon beside its name is a picture only: assistive
// technologies meet the name, never the icon, wherever the icon is placed.
#include "DictationUI/Kit/AppIconView.h"
#include "DictationUI/Kit/ApplicationIcon.h"
#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Settings/SettingsEditorial.h"
#include "DictationUI/tests/support/AccessibleTree.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>

namespace quillotte {
namespace {

bool isElement(QWidget* root, QObject* object) {
    const std::vector<QObject*> elements = testing::accessibleElements(root);
    return std::find(elements.begin(), elements.end(), object) != elements.end();
}

TEST(AppIconView, IsNeverReadBesideTheNameItStandsFor) {
    testing::ensureApplication();
    // An installed icon, the placeholder of an unknown application, and no
    // application at all.
    for (const char* identifier : {ApplicationIcon::themeName, "org.example.nothing-installed", ""}) {
        SCOPED_TRACE(identifier);
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        auto* icon = new AppIconView(QString::fromLatin1(identifier), 18);
        auto* name = new QLabel(QStringLiteral("Notes"));
        layout->addWidget(icon);
        layout->addWidget(name);
        row.show();
        QApplication::processEvents();
        EXPECT_TRUE(isHiddenFromAccessibility(*icon));
        EXPECT_TRUE(isElement(&row, name));
        EXPECT_FALSE(isElement(&row, icon));
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(icon);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->state().invisible);
        EXPECT_FALSE(read->state().focusable);
        EXPECT_TRUE(read->text(QAccessible::Name).isEmpty());
        EXPECT_EQ(read->childCount(), 0);
    }
}

// A settings switch that belongs to an application shows its icon and is
// read by its title alone.
TEST(AppIconView, ASwitchRowForAnApplicationReadsItsTitleOnly) {
    testing::ensureApplication();
    SettingsSwitchRow row(QStringLiteral("KeePassXC"), std::nullopt, std::nullopt, true, {});
    row.setApplication(QStringLiteral("org.keepassxc.KeePassXC"));
    row.show();
    QApplication::processEvents();
    ASSERT_NE(row.applicationIcon(), nullptr);
    EXPECT_FALSE(isElement(&row, row.applicationIcon()));
    EXPECT_TRUE(isElement(&row, row.toggle()));
}

} // namespace
} // namespace quillotte
