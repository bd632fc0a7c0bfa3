#include "ui/classtest/key_editor.hpp"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "classtest/german_numbers.hpp"
#include "common/decimal_input.hpp"
#include "common/errors.hpp"
#include "ui/widgets/qt_text.hpp"
#include "ui/widgets/style.hpp"
#include "ui/widgets/widget_helpers.hpp"

namespace zensomat {

namespace {

// Fifteen error limits in two rows keep the window within a small screen.
constexpr int LIMITS_PER_ROW = 8;

// The values of the key's part that grades `kind`, in the order of the fields.
std::vector<double> values_of(const TestKey& key, TestKind kind) {
    std::vector<double> values;
    if (kind == TestKind::Points) {
        for (int grade = 1; grade <= 6; ++grade) {
            const auto found = key.percentages.find(grade);
            values.push_back(found == key.percentages.end() ? 0.0 : found->second);
        }
    } else {
        for (const ErrorLimit& limit : key.limits) {
            values.push_back(limit.max_errors);
        }
    }
    return values;
}

bool shows_value(const QLineEdit* field, double value) {
    try {
        return parse_decimal_input(utf8(field->text())) == value;
    } catch (const Error&) {
        return false;
    }
}

}  // namespace

KeyEditor::KeyEditor(QWidget* parent) : QGroupBox(QStringLiteral("Schlüssel"), parent) {
    setObjectName(QStringLiteral("key_editor"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);

    preset_box_ = new QComboBox(this);
    preset_box_->setObjectName(QStringLiteral("key_preset_box"));
    preset_box_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* preset_label = add_labelled_row(grid, 0, QStringLiteral("Vorlage:"), preset_box_);
    preset_label->setObjectName(QStringLiteral("key_preset_label"));

    problem_label_ = new QLabel(this);
    problem_label_->setObjectName(QStringLiteral("key_problem_label"));
    set_text_colour(problem_label_, WARNING_COLOUR);
    problem_label_->setWordWrap(true);
    grid->addWidget(problem_label_, 0, 2);
    grid->setColumnStretch(2, 1);

    values_ = new QWidget(this);
    values_grid_ = new QGridLayout(values_);
    values_grid_->setContentsMargins(0, 0, 0, 0);
    values_grid_->setHorizontalSpacing(4);
    values_grid_->setVerticalSpacing(4);
    grid->addWidget(values_, 1, 0, 1, 3, Qt::AlignLeft);

    connect(preset_box_, &QComboBox::activated, this, &KeyEditor::preset_chosen);
}

QString KeyEditor::refusal() const { return problem_label_->text(); }

void KeyEditor::show_key(const TestKey& key, TestKind kind) {
    if (shown_ && key == key_ && kind == kind_) {
        return;
    }
    const bool rebuild = !shown_ || kind != kind_ ||
                         values_of(key, kind).size() != fields_.size();
    const bool new_kind = !shown_ || kind != kind_;
    shown_ = true;
    kind_ = kind;
    key_ = key;
    if (new_kind) {
        presets_ = key_presets(kind_);
    }
    if (rebuild) {
        build_fields(key_, kind_);
    }
    const std::vector<double> values = values_of(key_, kind_);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (!shows_value(fields_[i], values[i])) {
            fields_[i]->setText(qs(short_number_text(values[i])));
        }
    }
    show_refusal(QString());
    fill_presets();
}

void KeyEditor::reload_presets() {
    presets_ = key_presets(kind_);
    fill_presets();
}

void KeyEditor::build_fields(const TestKey& key, TestKind kind) {
    // A copy: deleting a child takes it out of the list that children() returns.
    qDeleteAll(values_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    fields_.clear();
    const bool points = kind == TestKind::Points;
    auto* hint = new QLabel(points ? QStringLiteral("Prozent ab:") : QStringLiteral("Fehler bis:"),
                            values_);
    hint->setObjectName(QStringLiteral("key_values_label"));
    values_grid_->addWidget(hint, 0, 0);
    const std::size_t count = points ? 6 : key.limits.size();
    for (std::size_t i = 0; i < count; ++i) {
        const QString grade = points ? QString::number(i + 1) : qs(key.limits[i].grade);
        const std::string name = "key_value_" + std::to_string(i + 1) + "_field";
        QLineEdit* field = make_field(values_, name.c_str(), 4, true);
        field->setAccessibleName(points ? QStringLiteral("Note %1 ab Prozent").arg(grade)
                                        : QStringLiteral("Note %1 bis Fehler").arg(grade));
        auto* label = new QLabel(grade + QLatin1Char(':'), values_);
        label->setBuddy(field);
        const int row = points ? 0 : static_cast<int>(i) / LIMITS_PER_ROW;
        const int column = 1 + 2 * (points ? static_cast<int>(i)
                                           : static_cast<int>(i) % LIMITS_PER_ROW);
        values_grid_->addWidget(label, row, column, Qt::AlignRight | Qt::AlignVCenter);
        values_grid_->addWidget(field, row, column + 1);
        connect(field, &QLineEdit::textEdited, this, [this, field] { value_typed(field); });
        fields_.push_back(field);
    }
}

void KeyEditor::fill_presets() {
    preset_box_->clear();
    int current = -1;
    for (std::size_t i = 0; i < presets_.size(); ++i) {
        preset_box_->addItem(qs(presets_[i].name), static_cast<int>(i));
        if (presets_[i].name == key_.name) {
            current = static_cast<int>(i);
        }
    }
    if (current < 0) {
        // "Angepasst", or a template that is gone: the test keeps its own values.
        preset_box_->addItem(qs(key_.name), -1);
        current = preset_box_->count() - 1;
    }
    preset_box_->setCurrentIndex(current);
}

void KeyEditor::preset_chosen(int index) {
    const int preset = preset_box_->itemData(index).toInt();
    if (preset < 0 || static_cast<std::size_t>(preset) >= presets_.size()) {
        return;
    }
    const TestKey& chosen = presets_[static_cast<std::size_t>(preset)].key;
    if (chosen != key_ && key_handler_) {
        key_handler_(chosen, nullptr);
    }
}

void KeyEditor::value_typed(QLineEdit* field) {
    std::vector<double> values;
    try {
        for (const QLineEdit* each : fields_) {
            values.push_back(parse_decimal_input(utf8(each->text())));
        }
    } catch (const Error&) {
        show_refusal(kind_ == TestKind::Points
                         ? QStringLiteral("Bitte gültige Zahlen eingeben.")
                         : QStringLiteral("Bitte gültige Zahlen eingeben (z. B. 1.5)."));
        return;
    }
    TestKey typed = key_;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (kind_ == TestKind::Points) {
            typed.percentages[static_cast<int>(i) + 1] = values[i];
        } else {
            typed.limits[i].max_errors = values[i];
        }
    }
    if (const std::optional<std::string> problem = key_problem(typed, kind_)) {
        show_refusal(qs(*problem));
        return;
    }
    show_refusal(QString());
    if (values_of(typed, kind_) == values_of(key_, kind_)) {
        return;  // "80" typed as "80,0": the same key
    }
    typed.name = std::string(CUSTOM_KEY_NAME);
    if (key_handler_) {
        key_handler_(typed, field);
    }
}

void KeyEditor::show_refusal(const QString& reason) {
    problem_label_->setText(reason);
    problem_label_->setAccessibleName(reason);
}

}  // namespace zensomat
