#include "ui/classtest/class_test_table_view.hpp"

#include <QLineEdit>
#include <QStyledItemDelegate>

#include "classtest/class_test_texts.hpp"

namespace zensomat {

namespace {

// A cell's editor holds a little more than the longest text the test takes (in UTF-16 units,
// two to a code point at most). Whatever it cuts off a paste leaves a text still too long,
// which the model refuses with the reason, rather than taking a name cut short.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* field = qobject_cast<QLineEdit*>(editor)) {
            field->setMaxLength(static_cast<int>(2 * MAX_TEXT_LENGTH + 1));
        }
        return editor;
    }
};

}  // namespace

ClassTestTableView::ClassTestTableView(QWidget* parent) : QTableView(parent) {
    setItemDelegate(new CellDelegate(this));
}

void ClassTestTableView::commit_typing() {
    if (state() != QAbstractItemView::EditingState) {
        return;
    }
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        // No hint: committing here must not move on to the next pupil as Return does.
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

}  // namespace zensomat
