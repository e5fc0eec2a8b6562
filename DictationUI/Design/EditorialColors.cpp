/*
 * Turns colour tokens into pairs of a light and a dark value. A lookup goes from color to find,
 * which takes the token's name from names and seeks it in table; the first lookup fills that map
 * by passing the resource file through parse, and later ones share it unchanged. The heat ramp
 * takes its three shades from the hex lists instead, and only its empty shade, the track, comes
 * from the file.
 */
#include "DictationUI/Design/EditorialColors.h"

#include <nlohmann/json.hpp>

#include <QFile>

#include <span>

namespace quillotte {

namespace EditorialColors {

namespace {
// The one list of tokens: assetName searches it and allTokens keeps its order. Raise the count
// with a new entry; too large a count would leave entries at the end that repeat the enum's first
// token with an empty name.
constexpr std::array<std::pair<ColorToken, std::string_view>, 19> names{{
    {ColorToken::brandFill, "BrandFill"},
    {ColorToken::brandInk, "BrandInk"},
    {ColorToken::brandGraphic, "BrandGraphic"},
    {ColorToken::onBrand, "OnBrand"},
    {ColorToken::onInk, "OnInk"},
    {ColorToken::selectionFill, "SelectionFill"},
    {ColorToken::label, "Label"},
    {ColorToken::quaternaryLabel, "QuaternaryLabel"},
    {ColorToken::quinaryFill, "QuinaryFill"},
    {ColorToken::separator, "Separator"},
    {ColorToken::windowBackground, "WindowBackground"},
    {ColorToken::controlBackground, "ControlBackground"},
    {ColorToken::systemRed, "SystemRed"},
    {ColorToken::accent, "Accent"},
    {ColorToken::doneFill, "DoneFill"},
    {ColorToken::doneGraphic, "DoneGraphic"},
    {ColorToken::doneInk, "DoneInk"},
    {ColorToken::doneOnBrand, "OnBrand"},
    {ColorToken::charcoal, "Charcoal"},
}};

const std::map<std::string, DynamicColor>& table() {
    // Filled once for the process. A file that can't be opened or parsed gives an empty map, and
    // with it mid grey for every token; the message from parse is dropped here.
    static const std::map<std::string, DynamicColor> colors = [] {
        QFile file(QStringLiteral(":/colors/EditorialColors.json"));
        if (!file.open(QIODevice::ReadOnly)) return std::map<std::string, DynamicColor>{};
        const QByteArray bytes = file.readAll();
        return parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))
            .value_or(std::map<std::string, DynamicColor>{});
    }();
    return colors;
}
} // namespace

std::string_view assetName(ColorToken token) {
    for (const auto& [t, name] : names)
        if (t == token) return name;
    return {};
}

const std::vector<ColorToken>& allTokens() {
    static const std::vector<ColorToken> tokens = [] {
        std::vector<ColorToken> all;
        for (const auto& entry : names) all.push_back(entry.first);
        return all;
    }();
    return tokens;
}

tl::expected<std::map<std::string, DynamicColor>, std::string> parse(std::string_view json) {
    // With exceptions switched off, bad JSON comes back as a discarded value, which has to be
    // tested before anything else.
    const auto root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded()) return tl::unexpected(std::string("the colours file is not JSON"));
    // The root is const, so operator[] must not be given a missing key; contains is asked first
    // for that reason.
    if (!root.is_object() || !root.contains("colors") || !root["colors"].is_object())
        return tl::unexpected(std::string("the colours file has no \"colors\" object"));
    std::map<std::string, DynamicColor> colors;
    // One bad entry fails the whole file: the colours read before it are not returned.
    for (const auto& [name, value] : root["colors"].items()) {
        DynamicColor color;
        for (const char* key : {"light", "dark"}) {
            if (!value.is_object() || !value.contains(key) || !value[key].is_string())
                return tl::unexpected("colour \"" + name + "\" has no \"" + key + "\" value");
            const auto parsed = Rgba::parse(value[key].get<std::string>());
            if (!parsed) return tl::unexpected("colour \"" + name + "\" has a \"" + key + "\" value that is no #RRGGBB");
            (std::string_view(key) == "light" ? color.light : color.dark) = *parsed;
        }
        colors.emplace(name, color);
    }
    return colors;
}

std::optional<DynamicColor> find(ColorToken token) {
    const auto& colors = table();
    const auto it = colors.find(std::string(assetName(token)));
    if (it == colors.end()) return std::nullopt;
    return it->second;
}

// The colours file stands in for the desktop's asset catalogue, which would settle a missing name when drawing:
// here it draws mid grey.
DynamicColor color(ColorToken token) { return find(token).value_or(DynamicColor::fixed({0.5, 0.5, 0.5, 1})); }

DynamicColor destructiveInk() { return {{0.70, 0.13, 0.10, 1}, {1.00, 0.45, 0.42, 1}}; }

} // namespace EditorialColors

namespace EditorialTint {
DynamicColor track() { return EditorialColors::color(ColorToken::quaternaryLabel); }
} // namespace EditorialTint

namespace EditorialHeatRamp {

std::vector<DynamicColor> makeRamp(std::span<const std::uint32_t> light, std::span<const std::uint32_t> dark) {
    std::vector<DynamicColor> colors;
    // Stops at the end of the shorter list, so lists of 3 and 2 values give two colours.
    for (std::size_t i = 0; i < std::min(light.size(), dark.size()); ++i)
        colors.push_back({Rgba::fromHex(light[i]), Rgba::fromHex(dark[i])});
    return colors;
}

const std::vector<DynamicColor>& ramp() {
    static const std::vector<DynamicColor> colors = makeRamp(lightHex, darkHex);
    return colors;
}

DynamicColor color(HeatmapShade shade) {
    switch (shade) {
    case HeatmapShade::empty: return EditorialTint::track();
    // The indexes 0 to 2 hold because lightHex and darkHex have three values each; shortening
    // either would read past the end of the ramp.
    case HeatmapShade::light: return ramp()[0];
    case HeatmapShade::medium: return ramp()[1];
    case HeatmapShade::dark: return ramp()[2];
    }
    // Reached only by a value that is none of the four shades.
    return EditorialTint::track();
}

} // namespace EditorialHeatRamp

} // namespace quillotte
