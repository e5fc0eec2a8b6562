/*
 * Binds a pop-up label to the formatting center through four callbacks, each of which asks the
 * function for the center again and builds a short-lived picker or control over it, so nothing
 * read is kept between calls.
 */
#include "ZudavavozIze/Formatting/NextDictationKindMenu.h"

#include "ZudavavozIze/Formatting/ToneOverridePicker.h"

#include "DictationUI/Design/EditorialColors.h"

namespace quillotte {

KindMarkMenuLabel::Source nextDictationKindMenu(std::function<AppFormattingCenter*()> formatting) {
    KindMarkMenuLabel::Source menu;
    menu.kind = [formatting] { return NextDictationKindControl(*formatting()).mark(); };
    menu.name = [formatting] { return NextDictationKindControl(*formatting()).label(); };
    menu.rows = [formatting] {
        std::vector<KindMarkMenuRow> rows;
        const DynamicColor tint = EditorialColors::color(ColorToken::brandGraphic);
        for (const ToneOverridePicker::Row& row : ToneOverridePicker(*formatting()).rows())
            rows.push_back({row.mark, row.label, tint, row.isDivider, row.isSelected});
        return rows;
    };
    menu.choose = [formatting](std::size_t index) {
        ToneOverridePicker picker(*formatting());
        const auto rows = picker.rows();
        // The index counts dividers too. A divider holds no choice, so index 1 does nothing, and
        // neither does an index past the end.
        if (index < rows.size() && rows[index].choice) picker.choose(*rows[index].choice);
    };
    return menu;
}

} // namespace quillotte
