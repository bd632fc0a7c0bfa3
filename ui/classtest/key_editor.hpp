#pragma once

#include <QGroupBox>

#include <functional>
#include <vector>

#include "classtest/class_test.hpp"
#include "classtest/key_presets.hpp"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace zensomat {

// "Schlüssel" of a class test: a drop-down of the key presets and templates, and the key's
// values editable in place (six percentages, or the error limits of a dictation). Values
// follow the key dialogs' rules; a value that breaks them is refused with the reason beside
// the drop-down, and the test keeps its last valid key.
class KeyEditor : public QGroupBox {
    Q_OBJECT

public:
    explicit KeyEditor(QWidget* parent);

    // Shows the test's key; the drop-down offers the presets of `kind`. Fields the teacher
    // is typing in keep their text while the key they show is unchanged.
    void show_key(const TestKey& key, TestKind kind);
    // Reads the presets again (a template was saved).
    void reload_presets();

    // A valid key the teacher chose or typed; `source` is the field typed in, nullptr for
    // the drop-down, so that typing one field is one undo step.
    void set_key_handler(std::function<void(const TestKey&, QObject* source)> handler) {
        key_handler_ = std::move(handler);
    }

    // Why the values typed are refused; empty when they are not.
    QString refusal() const;

private:
    void build_fields(const TestKey& key, TestKind kind);
    void fill_presets();
    void preset_chosen(int index);
    void value_typed(QLineEdit* field);
    void show_refusal(const QString& reason);

    TestKind kind_ = TestKind::Points;
    TestKey key_;
    bool shown_ = false;
    std::vector<KeyPreset> presets_;
    QComboBox* preset_box_;
    QLabel* problem_label_;
    QWidget* values_;
    QGridLayout* values_grid_;
    std::vector<QLineEdit*> fields_;
    std::function<void(const TestKey&, QObject*)> key_handler_;
};

}  // namespace zensomat
