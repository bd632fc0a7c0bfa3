// The print preview, in a module of its own that the program loads when the teacher
// first prints. Linked into the program, Qt's Print Support would be loaded and
// relocated at every start and stay in memory (about 0.3 MiB) for a dialog that most
// runs never open.

#include "ui/print_preview_module.hpp"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>

void zensomat_print_with_preview(QWidget* parent, const QString& title,
                                 const std::function<void(QPrinter&)>& paint) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
    // The printouts lay out their own margins on the whole sheet. After the layout, which
    // would otherwise bring back the standard mode.
    printer.setFullPage(true);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&paint](QPrinter* target) { paint(*target); });
    dialog.exec();
}
