#pragma once

#include <QAbstractTableModel>

#include <functional>
#include <string>
#include <vector>

#include "classtest/class_test.hpp"
#include "classtest/evaluation.hpp"

namespace zensomat {

// The pupils of a class test as a table, graded: one row per pupil, then an empty row
// that takes the name of a new pupil. The model never changes the test on its own: an
// edit goes to the edit handler as the whole test after it, the document makes an undo
// step of it, and the test comes back through set_test.
class ClassTestTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum class Column { Number, Name, Result, Percent, Grade, Description, Absent, Remark };

    using EditHandler = std::function<void(ClassTest after, const QString& what)>;
    // Why a typed text is not taken, for the teacher: a name, result or remark longer than
    // MAX_TEXT_LENGTH, which the test never holds.
    using RefusalHandler = std::function<void(const std::string& reason)>;

    explicit ClassTestTableModel(QObject* parent = nullptr);

    // Shows `test` with its evaluation. Pupils inserted or removed are announced where they
    // are, so that the cell being worked in and the selection stay with their pupils; other
    // changes leave the rows where they are.
    void set_test(const ClassTest& test, const ClassEvaluation& evaluation);
    void set_test(const ClassTest& test) { set_test(test, evaluate(test)); }
    const ClassTest& test() const { return test_; }
    const ClassEvaluation& evaluation() const { return evaluation_; }

    void set_edit_handler(EditHandler handler) { edit_handler_ = std::move(handler); }
    void set_refusal_handler(RefusalHandler handler) { refusal_handler_ = std::move(handler); }

    // The columns of the test's kind: dictations have no "Prozent".
    Column column_kind(int column) const;
    // -1 when the kind does not show that column.
    int column_of(Column column) const;
    // The rows that hold a pupil; the row below them is the empty one.
    int pupil_rows() const { return static_cast<int>(test_.pupils.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    QVariant display(int row, Column column) const;
    void edit(ClassTest after, const QString& what);
    void remove_missing_rows(const std::vector<Pupil>& kept);
    void insert_new_rows(const std::vector<Pupil>& all);

    ClassTest test_;
    ClassEvaluation evaluation_;
    std::vector<Column> columns_;
    EditHandler edit_handler_;
    RefusalHandler refusal_handler_;
    // A name typed into the empty row is being made a pupil.
    bool filling_empty_row_ = false;
};

}  // namespace zensomat
