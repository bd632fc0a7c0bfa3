#include "ui/dialogs/storage_folders_dialog.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>
#include <string>

#include "common/errors.hpp"
#include "common/program_folders.hpp"
#include "storage/settings.hpp"
#include "ui/desktop/desktop_services.hpp"
#include "ui/widgets/qt_text.hpp"
#include "ui/widgets/style.hpp"
#include "ui/widgets/widget_helpers.hpp"

namespace zensomat {

namespace {

std::string folder_or_config_dir(const QLineEdit* field) {
    const std::string text = stripped_text(field);
    return text.empty() ? config_dir_text() : text;
}

}  // namespace

StorageFoldersDialog::StorageFoldersDialog(QWidget* main_window, Settings& settings,
                                           DesktopServices& desktop)
    : QDialog(main_window), settings_(settings), desktop_(desktop) {
    setObjectName(QStringLiteral("storage_folders_dialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Speicherorte festlegen"));
    setWindowModality(Qt::ApplicationModal);

    // 12 px frame padding plus 4 px around each cell.
    QGridLayout* grid = framed_grid(this, 16);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);

    csv_field_ = make_field(this, "csv_folder_field", 45, false, qs(settings_.csv_folder()));
    pdf_field_ = make_field(this, "pdf_folder_field", 45, false, qs(settings_.pdf_folder()));
    add_labelled_row(grid, 0, QStringLiteral("CSV-Ordner:"), csv_field_, Qt::AlignHCenter);
    add_labelled_row(grid, 1, QStringLiteral("PDF-Ordner:"), pdf_field_, Qt::AlignHCenter);

    auto* choose_csv = new QPushButton(QStringLiteral("Ordner wählen…"), this);
    choose_csv->setObjectName(QStringLiteral("choose_csv_folder_button"));
    choose_csv->setAccessibleName(QStringLiteral("Ordner für CSV-Dateien wählen"));
    connect(choose_csv, &QPushButton::clicked, this,
            [this] { choose_folder_into(csv_field_, "Ordner für CSV-Dateien wählen"); });
    grid->addWidget(choose_csv, 0, 2);

    auto* choose_pdf = new QPushButton(QStringLiteral("Ordner wählen…"), this);
    choose_pdf->setObjectName(QStringLiteral("choose_pdf_folder_button"));
    choose_pdf->setAccessibleName(QStringLiteral("Ordner für PDF-Dateien wählen"));
    connect(choose_pdf, &QPushButton::clicked, this,
            [this] { choose_folder_into(pdf_field_, "Ordner für PDF-Dateien wählen"); });
    grid->addWidget(choose_pdf, 1, 2);

    auto* hint = new QLabel(
        QStringLiteral("Hinweis: Bestehende Dateien bleiben an ihrem bisherigen Ort.\n"
                       "Neue Dateien werden ab jetzt in die gewählten Ordner geschrieben."),
        this);
    hint->setObjectName(QStringLiteral("hint_label"));
    set_text_colour(hint, HINT_COLOUR);
    hint->setAlignment(Qt::AlignLeft);
    hint->setContentsMargins(0, 4, 0, 0);
    grid->addWidget(hint, 2, 0, 1, 3, Qt::AlignHCenter);

    for (QPushButton* button : {choose_csv, choose_pdf}) {
        button->setAutoDefault(false);  // no key is bound in this dialog
    }
    const DialogButtons buttons = add_cancel_and_save(this, grid, 3, [this] { save(); });

    setTabOrder(csv_field_, choose_csv);
    setTabOrder(choose_csv, pdf_field_);
    setTabOrder(pdf_field_, choose_pdf);
    setTabOrder(choose_pdf, buttons.save);
    setTabOrder(buttons.save, buttons.cancel);
}

void StorageFoldersDialog::choose_folder_into(QLineEdit* field, const char* title) {
    if (const std::optional<std::string> folder = desktop_.choose_folder(title)) {
        field->setText(qs(*folder));
    }
}

void StorageFoldersDialog::save() {
    try {
        // Nothing that fails to be saved takes effect: the old folders then stay in force.
        settings_.set_folders(folder_or_config_dir(csv_field_), folder_or_config_dir(pdf_field_));
    } catch (const std::exception& error) {
        desktop_.error("Fehler", error.what());
        return;
    }
    desktop_.information("Gespeichert",
                         "Die Speicherorte wurden gespeichert.\n\n"
                         "Neue Dateien werden ab jetzt in diesen Ordnern abgelegt.");
    accept();
}

void open_storage_folders_dialog(QWidget* main_window, Settings& settings,
                                 DesktopServices& desktop) {
    auto* dialog = new StorageFoldersDialog(main_window, settings, desktop);
    dialog->show();
}

}  // namespace zensomat
