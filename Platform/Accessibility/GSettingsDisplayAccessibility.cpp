/*
 * Reads the contrast and bold text preferences from two GSettings schemas and forwards changes of
 * their keys to one callback. Each schema is optional: where it or its key is absent, its pointer
 * stays null and its preference keeps the default. The desktop's font name stands in for a bold
 * text setting.
 */
#include "Platform/Accessibility/GSettingsDisplayAccessibility.h"

#include <gio/gio.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace quillotte::platform {

namespace {

constexpr const char* a11ySchema = "org.gnome.desktop.a11y.interface";
constexpr const char* interfaceSchema = "org.gnome.desktop.interface";

// The settings of a schema that is installed and has the key; else none.
GSettings* settingsWithKey(const char* schemaId, const char* key) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) return nullptr;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaId, TRUE);
    if (!schema) return nullptr;
    const bool has = g_settings_schema_has_key(schema, key);
    g_settings_schema_unref(schema);
    return has ? g_settings_new(schemaId) : nullptr;
}

} // namespace

struct GSettingsDisplayAccessibility::Impl {
    GSettings* a11y = nullptr;
    GSettings* interface = nullptr;
    std::function<void()> onChange;
    gulong a11yHandler = 0;
    gulong interfaceHandler = 0;

    // Serves both signals and says only that something changed; the listener calls current() for
    // the values. GSettings promises the signal only for a key that was read while a handler was
    // connected, which current() does.
    static void changed(GSettings*, gchar*, gpointer self) {
        auto* impl = static_cast<Impl*>(self);
        if (impl->onChange) impl->onChange();
    }
};

std::unique_ptr<GSettingsDisplayAccessibility> GSettingsDisplayAccessibility::create() {
    return std::unique_ptr<GSettingsDisplayAccessibility>(new GSettingsDisplayAccessibility());
}

GSettingsDisplayAccessibility::GSettingsDisplayAccessibility() : d(std::make_unique<Impl>()) {
    d->a11y = settingsWithKey(a11ySchema, "high-contrast");
    d->interface = settingsWithKey(interfaceSchema, "font-name");
    if (d->a11y)
        d->a11yHandler = g_signal_connect(d->a11y, "changed::high-contrast", G_CALLBACK(Impl::changed), d.get());
    if (d->interface)
        d->interfaceHandler = g_signal_connect(d->interface, "changed::font-name", G_CALLBACK(Impl::changed), d.get());
}

GSettingsDisplayAccessibility::~GSettingsDisplayAccessibility() {
    if (d->a11y) {
        // Disconnected first, since the handler holds a raw pointer to the Impl and another
        // reference could keep the settings object alive.
        g_signal_handler_disconnect(d->a11y, d->a11yHandler);
        g_object_unref(d->a11y);
    }
    if (d->interface) {
        g_signal_handler_disconnect(d->interface, d->interfaceHandler);
        g_object_unref(d->interface);
    }
}

// Finds a face only as a separate word: in "Sans Bold 11" the match at 5 follows a space and ends
// before one. "Semibold" fails, while "Semi-Bold" counts because a hyphen may precede the word.
bool GSettingsDisplayAccessibility::namesBoldFace(std::string_view fontName) {
    std::string lower(fontName);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* face : {"bold", "heavy", "black"}) {
        // Goes on after a rejected match, so "Semibold Bold 10" is still found at its second
        // "bold".
        for (std::size_t at = lower.find(face); at != std::string::npos; at = lower.find(face, at + 1)) {
            const bool starts = at == 0 || lower[at - 1] == ' ' || lower[at - 1] == '-';
            const std::size_t end = at + std::char_traits<char>::length(face);
            const bool ends = end == lower.size() || lower[end] == ' ' || lower[end] == ',';
            if (starts && ends) return true;
        }
    }
    return false;
}

DisplayPreferences GSettingsDisplayAccessibility::current() const {
    DisplayPreferences preferences;
    if (d->a11y) preferences.increaseContrast = g_settings_get_boolean(d->a11y, "high-contrast");
    if (d->interface) {
        // The string is a copy owned here, freed once it has been examined.
        gchar* font = g_settings_get_string(d->interface, "font-name");
        if (font) {
            preferences.boldText = namesBoldFace(font);
            g_free(font);
        }
    }
    return preferences;
}

void GSettingsDisplayAccessibility::setOnChange(std::function<void()> onChange) { d->onChange = std::move(onChange); }

} // namespace quillotte::platform
