#include "ui/classtest/class_test_head_form.hpp"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>
#include <initializer_list>

#include "classtest/class_test_texts.hpp"
#include "classtest/german_numbers.hpp"
#include "classtest/key_presets.hpp"
#include "common/decimal_input.hpp"
#include "common/errors.hpp"
#include "ui/widgets/qt_text.hpp"
#include "ui/widgets/style.hpp"
#include "ui/widgets/widget_helpers.hpp"

namespace zensomat {

namespace {

QLabel* head_label(QGridLayout* grid, int row, int column, const QString& text, QWidget* field) {
    return add_labelled_row(grid, row, text, field, Qt::AlignLeft, column);
}

QComboBox* make_box(QWidget* parent, const char* object_name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(object_name));
    return box;
}

// Takes no edit that would make the text longer than a class test keeps: typing stops there,
// and a paste too long is not taken, so that no text is cut without the teacher seeing it.
class TextLengthValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override {
        return static_cast<std::size_t>(input.toUcs4().size()) > MAX_TEXT_LENGTH ? Invalid
                                                                                 : Acceptable;
    }
};

// The position of `value` in `choices`, -1 (nothing chosen) when it is not one of them.
template <typename Choices, typename Value>
int index_of(const Choices& choices, const Value& value) {
    const auto found = std::find(choices.begin(), choices.end(), value);
    return found == choices.end() ? -1 : static_cast<int>(found - choices.begin());
}

}  // namespace

ClassTestHeadForm::ClassTestHeadForm(QWidget* parent)
    : QWidget(parent),
      subject_field_(make_field(this, "subject_field", 22, false)),
      class_field_(make_field(this, "class_field", 6, false)),
      date_field_(new QDateEdit(this)),
      kind_box_(make_box(this, "kind_box")),
      max_points_label_(nullptr),
      max_points_field_(make_field(this, "max_points_field", 6, true)),
      point_step_label_(nullptr),
      point_step_box_(make_box(this, "point_step_box")),
      dictation_kind_label_(nullptr),
      dictation_kind_box_(make_box(this, "dictation_kind_box")) {
    setObjectName(QStringLiteral("class_test_head"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);

    for (QLineEdit* field : {subject_field_, class_field_}) {
        field->setValidator(new TextLengthValidator(field));
    }
    head_label(grid, 0, 0, QStringLiteral("Fach/Thema:"), subject_field_);
    head_label(grid, 0, 2, QStringLiteral("Klasse:"), class_field_);
    date_field_->setObjectName(QStringLiteral("date_field"));
    date_field_->setCalendarPopup(true);
    date_field_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    head_label(grid, 0, 4, QStringLiteral("Datum:"), date_field_);

    kind_box_->addItem(QStringLiteral("Lernzielkontrolle"));
    kind_box_->addItem(QStringLiteral("Diktat"));
    head_label(grid, 1, 0, QStringLiteral("Art:"), kind_box_);

    max_points_label_ = head_label(grid, 1, 2, QStringLiteral("Maximalpunkte:"), max_points_field_);
    for (const double step : POINT_STEPS) {
        point_step_box_->addItem(qs(short_number_text(step)));
    }
    point_step_label_ = head_label(grid, 1, 4, QStringLiteral("Punkteschritt:"), point_step_box_);

    for (const std::string_view kind : DICTATION_KINDS) {
        dictation_kind_box_->addItem(qs(kind));
    }
    // Where the maximum stands in a points test; only one of the two shows.
    dictation_kind_label_ =
        head_label(grid, 2, 2, QStringLiteral("Diktat-Art:"), dictation_kind_box_);
    grid->removeWidget(dictation_kind_label_);
    grid->removeWidget(dictation_kind_box_);
    grid->addWidget(dictation_kind_label_, 1, 2, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(dictation_kind_box_, 1, 3, 1, 3, Qt::AlignLeft | Qt::AlignVCenter);
    grid->setColumnStretch(6, 1);

    connect_fields();
}

QWidget* ClassTestHeadForm::first_field() const { return subject_field_; }

void ClassTestHeadForm::report(const TestHead& after, const QString& what, QObject* source) {
    if (head_handler_) {
        head_handler_(after, what, source);
    }
}

void ClassTestHeadForm::connect_fields() {
    connect(subject_field_, &QLineEdit::textEdited, this, [this](const QString& text) {
        TestHead after = head_;
        after.subject = utf8(text);
        report(after, QStringLiteral("Fach/Thema"), subject_field_);
    });
    connect(class_field_, &QLineEdit::textEdited, this, [this](const QString& text) {
        TestHead after = head_;
        after.class_name = utf8(text);
        report(after, QStringLiteral("Klasse"), class_field_);
    });
    connect(date_field_, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        TestHead after = head_;
        after.date = {date.year(), date.month(), date.day()};
        report(after, QStringLiteral("Datum"), date_field_);
    });
    connect(kind_box_, &QComboBox::activated, this, [this](int index) {
        TestHead after = head_;
        after.kind = index == 0 ? TestKind::Points : TestKind::Dictation;
        report(after, QStringLiteral("Art"));
    });
    connect(max_points_field_, &QLineEdit::textEdited, this,
            &ClassTestHeadForm::max_points_typed);
    connect(point_step_box_, &QComboBox::activated, this, [this](int index) {
        TestHead after = head_;
        after.point_step = POINT_STEPS.at(static_cast<std::size_t>(index));
        report(after, QStringLiteral("Punkteschritt"));
    });
    connect(dictation_kind_box_, &QComboBox::activated, this, [this](int index) {
        TestHead after = head_;
        after.dictation_kind = std::string(DICTATION_KINDS.at(static_cast<std::size_t>(index)));
        report(after, QStringLiteral("Diktat-Art"));
    });
}

void ClassTestHeadForm::max_points_typed(const QString& text) {
    try {
        const double max_points = parse_decimal_input(utf8(text));
        show_max_points_problem(QString());
        TestHead after = head_;
        after.max_points = max_points;
        report(after, QStringLiteral("Maximalpunkte"), max_points_field_);
    } catch (const Error& error) {
        // The table keeps grading with the last maximum that was a number.
        show_max_points_problem(qs(error.what()));
    }
}

void ClassTestHeadForm::show_max_points_problem(const QString& problem) {
    if (problem.isEmpty()) {
        max_points_field_->setStyleSheet(QString());
    } else {
        set_text_colour(max_points_field_, WARNING_COLOUR);
    }
    max_points_field_->setToolTip(problem);
}

void ClassTestHeadForm::show_head(const TestHead& head) {
    head_ = head;
    if (utf8(subject_field_->text()) != head.subject) {
        subject_field_->setText(qs(head.subject));
    }
    if (utf8(class_field_->text()) != head.class_name) {
        class_field_->setText(qs(head.class_name));
    }
    const QDate date(head.date.year, head.date.month, head.date.day);
    if (date_field_->date() != date) {
        const QSignalBlocker quiet(date_field_);
        date_field_->setDate(date);
    }
    kind_box_->setCurrentIndex(head.kind == TestKind::Points ? 0 : 1);
    bool shows_max = false;
    try {
        shows_max = parse_decimal_input(utf8(max_points_field_->text())) == head.max_points;
    } catch (const Error&) {
    }
    if (!shows_max) {
        max_points_field_->setText(qs(short_number_text(head.max_points)));
        show_max_points_problem(QString());
    }
    point_step_box_->setCurrentIndex(index_of(POINT_STEPS, head.point_step));
    dictation_kind_box_->setCurrentIndex(index_of(DICTATION_KINDS, head.dictation_kind));
    const bool points = head.kind == TestKind::Points;
    for (QWidget* widget : std::initializer_list<QWidget*>{
             max_points_label_, max_points_field_, point_step_label_, point_step_box_}) {
        widget->setVisible(points);
    }
    dictation_kind_label_->setVisible(!points);
    dictation_kind_box_->setVisible(!points);
}

}  // namespace zensomat
