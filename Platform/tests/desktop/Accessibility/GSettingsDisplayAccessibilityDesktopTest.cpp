// GNOME's display accessibility settings through the real GSettings and the
// installed schemas: a change of the high-contrast key and of the interface
// font is read and reported. GSettings' memory backend keeps the test from
// writing the settings of the account the tests run under.
#include "Platform/Accessibility/GSettingsDisplayAccessibility.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace quillotte::platform {
namespace {

bool hasSchema(const char* id) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, id, TRUE) : nullptr;
    if (schema) g_settings_schema_unref(schema);
    return schema != nullptr;
}

// Runs the GLib main context until `done` or two seconds have passed.
template <class F>
bool iterateUntil(F done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done() && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, FALSE);
    return done();
}

TEST(GSettingsDisplayAccessibilityDesktop, FollowsHighContrastAndTheInterfaceFont) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
    if (!hasSchema("org.gnome.desktop.a11y.interface") || !hasSchema("org.gnome.desktop.interface"))
        GTEST_SKIP() << "needs gsettings-desktop-schemas";
    GSettings* a11y = g_settings_new("org.gnome.desktop.a11y.interface");
    GSettings* interface = g_settings_new("org.gnome.desktop.interface");
    g_settings_reset(a11y, "high-contrast");
    g_settings_reset(interface, "font-name");
    g_settings_sync();

    auto settings = GSettingsDisplayAccessibility::create();
    int changes = 0;
    settings->setOnChange([&] { ++changes; });
    // The resets reach the session's settings service first.
    ASSERT_TRUE(iterateUntil([&] { return settings->current() == DisplayPreferences{false, false}; }));
    changes = 0;

    g_settings_set_boolean(a11y, "high-contrast", TRUE);
    g_settings_sync();
    EXPECT_TRUE(iterateUntil([&] { return settings->current().increaseContrast && changes >= 1; }))
        << settings->current().increaseContrast << " changes " << changes;
    g_settings_set_string(interface, "font-name", "Cantarell Bold 11");
    g_settings_sync();
    EXPECT_TRUE(iterateUntil([&] { return settings->current().boldText && changes >= 2; }));

    g_settings_reset(a11y, "high-contrast");
    g_settings_reset(interface, "font-name");
    g_settings_sync();
    g_object_unref(a11y);
    g_object_unref(interface);
}

} // namespace
} // namespace quillotte::platform
