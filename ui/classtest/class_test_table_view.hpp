#pragma once

#include <QTableView>

namespace zensomat {

// The table of pupils. A result typed into a cell belongs to the test as soon as the
// teacher acts on the test, whether or not Return was pressed.
class ClassTestTableView : public QTableView {
    Q_OBJECT

public:
    explicit ClassTestTableView(QWidget* parent);

    // Hands what is typed in the open cell to the model and closes the cell's editor;
    // nothing when no cell is being edited.
    void commit_typing();
};

}  // namespace zensomat
