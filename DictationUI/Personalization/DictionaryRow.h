#pragma once

#include "DictationCore/Personalization/Service/PersonalizationValues.h"
#include "DictationUI/Design/ViewEnvironment.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;
class QCheckBox;

namespace quillotte {

class DictionaryPaneModel;

// One term of the dictionary pane: star, term (and what it is written as,
// "Learned", how it is said), uses, the in-use switch, edit and delete.
// Deletes nothing itself: `onDelete` asks the pane to confirm. Main thread.
class DictionaryRow final : public QWidget {
public:
    DictionaryRow(DictionaryEntry entry, std::shared_ptr<DictionaryPaneModel> model,
                  std::function<void(const DictionaryEntry&)> onDelete, const ViewEnvironment& environment,
                  QWidget* parent = nullptr);
    const DictionaryEntry& entry() const { return entry_; }
    QAbstractButton* starButton() const { return star_; }
    QCheckBox* inUseSwitch() const { return inUse_; }
    QAbstractButton* editButton() const { return edit_; }
    QAbstractButton* deleteButton() const { return delete_; }

private:
    DictionaryEntry entry_;
    QAbstractButton* star_;
    QCheckBox* inUse_;
    QAbstractButton* edit_;
    QAbstractButton* delete_;
};

} // namespace quillotte
