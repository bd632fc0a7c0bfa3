#include "ui/classtest/class_test_table_model.hpp"

#include <QColor>
#include <QScopedValueRollback>

#include <algorithm>

#include "classtest/class_test_texts.hpp"
#include "classtest/german_numbers.hpp"
#include "common/unicode.hpp"
#include "ui/widgets/qt_text.hpp"
#include "ui/widgets/style.hpp"

namespace zensomat {

namespace {

std::vector<ClassTestTableModel::Column> columns_of(TestKind kind) {
    using Column = ClassTestTableModel::Column;
    std::vector<Column> columns = {Column::Number, Column::Name,  Column::Result,
                                   Column::Percent, Column::Grade, Column::Description,
                                   Column::Absent, Column::Remark};
    if (kind == TestKind::Dictation) {
        std::erase(columns, Column::Percent);
    }
    return columns;
}

// Whether `part` is `whole` with some pupils left out, told apart by their entry numbers.
bool is_subsequence(const std::vector<Pupil>& part, const std::vector<Pupil>& whole) {
    std::size_t next = 0;
    for (const Pupil& pupil : whole) {
        if (next < part.size() && part[next].entry_number == pupil.entry_number) {
            ++next;
        }
    }
    return next == part.size();
}

// "Der Name ist länger als 300 Zeichen und wird nicht übernommen."
std::string too_long_text(ClassTestTableModel::Column column) {
    using Column = ClassTestTableModel::Column;
    const char* what = column == Column::Name     ? "Der Name ist"
                       : column == Column::Result ? "Das Ergebnis ist"
                                                  : "Die Bemerkung ist";
    return std::string(what) + " länger als " + std::to_string(MAX_TEXT_LENGTH) +
           " Zeichen und wird nicht übernommen.";
}

}  // namespace

ClassTestTableModel::ClassTestTableModel(QObject* parent)
    : QAbstractTableModel(parent), columns_(columns_of(TestKind::Points)) {
    evaluation_ = evaluate(test_);
}

void ClassTestTableModel::set_test(const ClassTest& test, const ClassEvaluation& evaluation) {
    if (columns_of(test.head.kind) != columns_) {
        beginResetModel();
        test_ = test;
        evaluation_ = evaluation;
        columns_ = columns_of(test_.head.kind);
        endResetModel();
        return;
    }
    if (test.pupils.size() < test_.pupils.size() && is_subsequence(test.pupils, test_.pupils)) {
        remove_missing_rows(test.pupils);
    } else if (test.pupils.size() > test_.pupils.size() && !filling_empty_row_ &&
               is_subsequence(test_.pupils, test.pupils)) {
        insert_new_rows(test.pupils);
    } else if (test.pupils.size() != test_.pupils.size()) {
        // The empty row itself became the pupil, or the pupils changed beyond telling where:
        // the rows count from the top, and a new empty row comes below the last.
        const int old_rows = rowCount();
        const int new_rows = static_cast<int>(test.pupils.size()) + 1;
        if (new_rows > old_rows) {
            beginInsertRows(QModelIndex(), old_rows, new_rows - 1);
        } else {
            beginRemoveRows(QModelIndex(), new_rows, old_rows - 1);
        }
        test_.pupils = test.pupils;
        evaluation_.pupils.resize(test_.pupils.size());
        if (new_rows > old_rows) {
            endInsertRows();
        } else {
            endRemoveRows();
        }
    }
    test_ = test;
    evaluation_ = evaluation;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// Row by row, so that the cell being worked in and the selection stay with their pupils.
// The grades move with their rows, and a new row has none until set_test takes the
// evaluation, before anything is painted.
void ClassTestTableModel::remove_missing_rows(const std::vector<Pupil>& kept) {
    std::size_t next = kept.size();
    for (std::size_t row = test_.pupils.size(); row-- > 0;) {
        if (next > 0 && test_.pupils[row].entry_number == kept[next - 1].entry_number) {
            --next;
            continue;
        }
        const auto offset = static_cast<std::ptrdiff_t>(row);
        beginRemoveRows(QModelIndex(), static_cast<int>(row), static_cast<int>(row));
        test_.pupils.erase(test_.pupils.begin() + offset);
        evaluation_.pupils.erase(evaluation_.pupils.begin() + offset);
        endRemoveRows();
    }
}

void ClassTestTableModel::insert_new_rows(const std::vector<Pupil>& all) {
    for (std::size_t row = 0; row < all.size(); ++row) {
        if (row < test_.pupils.size() && test_.pupils[row].entry_number == all[row].entry_number) {
            continue;
        }
        const auto offset = static_cast<std::ptrdiff_t>(row);
        beginInsertRows(QModelIndex(), static_cast<int>(row), static_cast<int>(row));
        test_.pupils.insert(test_.pupils.begin() + offset, all[row]);
        evaluation_.pupils.insert(evaluation_.pupils.begin() + offset, PupilEvaluation{});
        endInsertRows();
    }
}

ClassTestTableModel::Column ClassTestTableModel::column_kind(int column) const {
    return columns_.at(static_cast<std::size_t>(column));
}

int ClassTestTableModel::column_of(Column column) const {
    const auto found = std::find(columns_.begin(), columns_.end(), column);
    return found == columns_.end() ? -1 : static_cast<int>(found - columns_.begin());
}

int ClassTestTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : pupil_rows() + 1;
}

int ClassTestTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant ClassTestTableModel::headerData(int section, Qt::Orientation orientation,
                                         int role) const {
    if (orientation == Qt::Vertical || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (column_kind(section)) {
        case Column::Number: return QStringLiteral("Nr.");
        case Column::Name: return QStringLiteral("Name");
        case Column::Result:
            return test_.head.kind == TestKind::Points ? QStringLiteral("Punkte")
                                                       : QStringLiteral("Fehler");
        case Column::Percent: return QStringLiteral("Prozent");
        case Column::Grade: return QStringLiteral("Note");
        case Column::Description: return QStringLiteral("Beschreibung");
        case Column::Absent: return QStringLiteral("fehlt");
        case Column::Remark: return QStringLiteral("Bemerkung");
    }
    return {};
}

QVariant ClassTestTableModel::display(int row, Column column) const {
    const Pupil& pupil = test_.pupils[static_cast<std::size_t>(row)];
    const PupilEvaluation& graded = evaluation_.pupils[static_cast<std::size_t>(row)];
    const bool has_grade = graded.state == ResultState::Graded;
    switch (column) {
        case Column::Number: return row + 1;
        case Column::Name: return qs(pupil.name);
        case Column::Result:
            // Graded results read as the rest of the table does, with a decimal comma,
            // whichever way they were typed.
            return has_grade ? qs(short_number_text(graded.value)) : qs(pupil.result);
        case Column::Percent:
            return has_grade && graded.percent ? qs(reached_percent_text(*graded.percent)) : QString();
        case Column::Grade:
            if (!has_grade) {
                return QString();
            }
            return graded.near_miss.empty()
                       ? qs(graded.grade)
                       : qs(graded.grade + " (" + graded.near_miss + ")");
        case Column::Description: return has_grade ? qs(graded.description) : QString();
        case Column::Absent: return QString();
        case Column::Remark: return qs(pupil.remark);
    }
    return {};
}

QVariant ClassTestTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
        return {};
    }
    const int row = index.row();
    const Column column = column_kind(index.column());
    if (row == pupil_rows()) {
        // The empty row: a hint where the next name goes.
        if (column == Column::Name) {
            switch (role) {
                case Qt::DisplayRole: return QStringLiteral("Name eingeben …");
                case Qt::EditRole: return QString();
                case Qt::ForegroundRole: return QColor(QLatin1String(HINT_COLOUR));
                default: break;
            }
        }
        return {};
    }
    const PupilEvaluation& graded = evaluation_.pupils[static_cast<std::size_t>(row)];
    const bool invalid = graded.state == ResultState::Invalid;
    switch (role) {
        case Qt::DisplayRole:
            return display(row, column);
        case Qt::EditRole: {
            const Pupil& pupil = test_.pupils[static_cast<std::size_t>(row)];
            if (column == Column::Absent) {
                return pupil.absent;
            }
            // The text as typed, so that leaving the cell unchanged changes nothing.
            return column == Column::Result ? qs(pupil.result) : display(row, column);
        }
        case Qt::CheckStateRole:
            if (column == Column::Absent) {
                return test_.pupils[static_cast<std::size_t>(row)].absent ? Qt::Checked
                                                                          : Qt::Unchecked;
            }
            return {};
        case Qt::ForegroundRole:
            if (column == Column::Result && invalid) {
                return QColor(QLatin1String(WARNING_COLOUR));
            }
            return {};
        case Qt::ToolTipRole:
        case Qt::AccessibleDescriptionRole:
            if (column == Column::Result && invalid) {
                return qs(graded.problem);
            }
            if (column == Column::Grade && !graded.near_miss.empty()) {
                return qs(graded.near_miss);
            }
            return {};
        case Qt::TextAlignmentRole:
            if (column == Column::Number || column == Column::Result ||
                column == Column::Percent) {
                return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            }
            if (column == Column::Absent) {
                return QVariant(Qt::AlignCenter);
            }
            return {};
        default:
            return {};
    }
}

Qt::ItemFlags ClassTestTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Column column = column_kind(index.column());
    if (index.row() == pupil_rows()) {
        return column == Column::Name ? flags | Qt::ItemIsEditable : flags;
    }
    switch (column) {
        case Column::Name:
        case Column::Result:
        case Column::Remark:
            return flags | Qt::ItemIsEditable;
        case Column::Absent:
            return flags | Qt::ItemIsUserCheckable;
        default:
            return flags;
    }
}

bool ClassTestTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) {
        return false;
    }
    const auto row = static_cast<std::size_t>(index.row());
    const Column column = column_kind(index.column());
    ClassTest after = test_;
    if (column == Column::Absent) {
        if (role != Qt::CheckStateRole && role != Qt::EditRole) {
            return false;
        }
        const bool absent = role == Qt::CheckStateRole
                                ? value.toInt() == Qt::Checked
                                : value.toBool();
        if (after.pupils[row].absent == absent) {
            return false;
        }
        after.pupils[row].absent = absent;
        edit(std::move(after), QStringLiteral("fehlt"));
        return true;
    }
    if (role != Qt::EditRole) {
        return false;
    }
    const std::string text = column == Column::Name
                                 ? without_direction_overrides(utf8(value.toString()))
                                 : utf8(value.toString());
    if (is_too_long(text)) {
        // The test never holds what the table could not lay out, nor the file take back.
        if (refusal_handler_) {
            refusal_handler_(too_long_text(column));
        }
        return false;
    }
    if (row == test_.pupils.size()) {
        // A name typed into the empty row makes a new pupil; blanks alone make none.
        if (strip_spaces(text).empty()) {
            return false;
        }
        Pupil pupil;
        pupil.name = text;
        pupil.entry_number = next_entry_number(after);
        after.pupils.push_back(std::move(pupil));
        const QScopedValueRollback<bool> filling(filling_empty_row_, true);
        edit(std::move(after), QStringLiteral("Neuer Schüler"));
        return true;
    }
    Pupil& pupil = after.pupils[row];
    std::string* field = nullptr;
    QString what;
    switch (column) {
        case Column::Name: field = &pupil.name; what = QStringLiteral("Name"); break;
        case Column::Result: field = &pupil.result; what = QStringLiteral("Ergebnis"); break;
        case Column::Remark: field = &pupil.remark; what = QStringLiteral("Bemerkung"); break;
        default: return false;
    }
    if (*field == text) {
        return false;
    }
    *field = text;
    edit(std::move(after), what);
    return true;
}

void ClassTestTableModel::edit(ClassTest after, const QString& what) {
    if (edit_handler_) {
        edit_handler_(std::move(after), what);
    } else {
        set_test(after);
    }
}

}  // namespace zensomat
