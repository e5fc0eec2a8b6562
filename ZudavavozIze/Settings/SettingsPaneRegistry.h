#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

class QWidget;

namespace quillotte {

// The panes the settings can show, each built by the feature that owns it
// under a key of its own ("dictionary", "snippets"). A builder keeps its
// model, so every opening shows the same one. Main thread.
class SettingsPaneRegistry {
public:
    using Build = std::function<QWidget*()>;

    // The one registry of the process.
    static SettingsPaneRegistry& shared();

    // Replaces an earlier builder under the same key.
    void add(const std::string& key, std::string title, Build build);
    bool has(const std::string& key) const { return builders_.contains(key); }
    // A new pane, or nullptr when nobody registered the key.
    QWidget* build(const std::string& key) const;
    std::string title(const std::string& key) const;
    // The registered keys in order of their titles' first registration.
    const std::vector<std::string>& keys() const { return order_; }
    void remove(const std::string& key);

private:
    struct Entry {
        std::string title;
        Build build;
    };
    std::map<std::string, Entry> builders_;
    std::vector<std::string> order_;
};

} // namespace quillotte
