#pragma once

#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Subscription.h"
#include "DictationUI/Kinds/KindsPageModel.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QWidget>

#include <memory>
#include <vector>

class QMessageBox;
class QPushButton;
class QVBoxLayout;

namespace quillotte {

class CustomKindEditorSheet;
class EditorialPage;
class EditorialRows;
class RebuildWhenNoButtonIsDown;
class TextBlock;

// The main window's Kinds page over its model: the built-in kinds with their
// marks, the kinds the user made with Edit and Delete, and "Make a kind".
// Loads when first shown; the editor, the failed-save alert and the delete
// question open as windows of their own (open(), never exec()). Main thread;
// model tasks run on `main`.
class KindsPageView final : public QWidget, public EnvironmentAware {
public:
    KindsPageView(std::shared_ptr<KindsPageModel> model, Executor& main, QWidget* parent = nullptr);
    ~KindsPageView() override;

    const std::shared_ptr<KindsPageModel>& model() const { return model_; }
    EditorialRows* builtInRows() const { return builtIn_; }
    EditorialRows* ownRows() const { return own_; }
    TextBlock* emptyText() const { return empty_; }
    QPushButton* makeKindButton() const { return makeKind_; }
    CustomKindEditorSheet* editor() const { return editor_; }
    QMessageBox* alert() const { return alert_; }
    void setEnvironment(const ViewEnvironment& environment) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuildOwnSection();
    void showEditor();
    void showProblem();

    std::shared_ptr<KindsPageModel> model_;
    Executor& main_;
    EditorialPage* page_;
    EditorialRows* builtIn_;
    QWidget* ownHolder_;
    QVBoxLayout* ownLayout_;
    EditorialRows* own_ = nullptr;
    TextBlock* empty_ = nullptr;
    QPushButton* makeKind_;
    RebuildWhenNoButtonIsDown* deferredRebuild_ = nullptr;
    CustomKindEditorSheet* editor_ = nullptr;
    QMessageBox* alert_ = nullptr;
    std::vector<Subscription> subscriptions_;
    ViewEnvironment environment_;
};

} // namespace quillotte
