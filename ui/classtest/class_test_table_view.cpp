#include "ui/classtest/class_test_table_view.hpp"

namespace zensomat {

ClassTestTableView::ClassTestTableView(QWidget* parent) : QTableView(parent) {}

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
