#include "Platform/Desktop/GSettingsMotionPreference.h"

#include <gio/gio.h>

namespace quillotte::platform {

struct GSettingsMotionPreference::Impl {
    GSettings* settings = nullptr;
    ~Impl() {
        if (settings) g_object_unref(settings);
    }
};

std::unique_ptr<GSettingsMotionPreference> GSettingsMotionPreference::create() {
    auto impl = std::make_unique<Impl>();
    if (GSettingsSchemaSource* source = g_settings_schema_source_get_default()) {
        if (GSettingsSchema* found = g_settings_schema_source_lookup(source, schema, TRUE)) {
            if (g_settings_schema_has_key(found, key)) impl->settings = g_settings_new_full(found, nullptr, nullptr);
            g_settings_schema_unref(found);
        }
    }
    return std::unique_ptr<GSettingsMotionPreference>(new GSettingsMotionPreference(std::move(impl)));
}

GSettingsMotionPreference::GSettingsMotionPreference(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
GSettingsMotionPreference::~GSettingsMotionPreference() = default;

bool GSettingsMotionPreference::reducesMotion() const {
    return d->settings && !g_settings_get_boolean(d->settings, key);
}

bool GSettingsMotionPreference::isConnected() const { return d->settings != nullptr; }

} // namespace quillotte::platform
