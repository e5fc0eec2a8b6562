#include "Platform/Desktop/GSettingsMotionPreference.h"

#include <gio/gio.h>

#include <string>

namespace quillotte::platform {

struct GSettingsMotionPreference::Impl {
    GSettings* settings = nullptr;
    std::function<void()> onChange;
    gulong handler = 0;
    ~Impl() {
        if (!settings) return;
        if (handler) g_signal_handler_disconnect(settings, handler);
        g_object_unref(settings);
    }
    static void changed(GSettings*, gchar*, gpointer self) {
        auto* impl = static_cast<Impl*>(self);
        if (impl->onChange) impl->onChange();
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

void GSettingsMotionPreference::setOnChange(std::function<void()> onChange) {
    d->onChange = std::move(onChange);
    if (d->settings && !d->handler) {
        const std::string signal = std::string("changed::") + key;
        d->handler = g_signal_connect(d->settings, signal.c_str(), G_CALLBACK(Impl::changed), d.get());
        // GSettings sends change signals only for keys read since.
        g_settings_get_boolean(d->settings, key);
    }
}

bool GSettingsMotionPreference::isConnected() const { return d->settings != nullptr; }

} // namespace quillotte::platform
