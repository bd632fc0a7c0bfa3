#include "ui/speicherorte_dialog.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>
#include <string>

#include "common/errors.hpp"
#include "common/program_folders.hpp"
#include "storage/settings.hpp"
#include "ui/desktop_services.hpp"
#include "ui/qt_text.hpp"
#include "ui/style.hpp"
#include "ui/widget_helpers.hpp"

namespace zensomat {

namespace {

std::string folder_or_config_dir(const QLineEdit* entry) {
    const std::string text = stripped_text(entry);
    return text.empty() ? config_dir_text() : text;
}

}  // namespace

SpeicherorteDialog::SpeicherorteDialog(QWidget* root, Settings& settings,
                                       DesktopServices& desktop)
    : QDialog(root), settings_(settings), desktop_(desktop) {
    setObjectName(QStringLiteral("speicherorte_dialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Speicherorte festlegen"));
    setWindowModality(Qt::ApplicationModal);

    // 12 px frame padding plus 4 px around each cell.
    QGridLayout* grid = framed_grid(this, 16);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);

    csv_entry = make_entry(this, "csv_dir", 45, false, qs(settings_.csv_folder()));
    pdf_entry = make_entry(this, "pdf_dir", 45, false, qs(settings_.pdf_folder()));
    add_labelled_row(grid, 0, QStringLiteral("CSV-Ordner:"), csv_entry, Qt::AlignHCenter);
    add_labelled_row(grid, 1, QStringLiteral("PDF-Ordner:"), pdf_entry, Qt::AlignHCenter);

    auto* choose_csv_button = new QPushButton(QStringLiteral("Ordner wählen…"), this);
    choose_csv_button->setObjectName(QStringLiteral("choose_csv"));
    choose_csv_button->setAccessibleName(QStringLiteral("Ordner für CSV-Dateien wählen"));
    connect(choose_csv_button, &QPushButton::clicked, this, [this] { choose_csv(); });
    grid->addWidget(choose_csv_button, 0, 2);

    auto* choose_pdf_button = new QPushButton(QStringLiteral("Ordner wählen…"), this);
    choose_pdf_button->setObjectName(QStringLiteral("choose_pdf"));
    choose_pdf_button->setAccessibleName(QStringLiteral("Ordner für PDF-Dateien wählen"));
    connect(choose_pdf_button, &QPushButton::clicked, this, [this] { choose_pdf(); });
    grid->addWidget(choose_pdf_button, 1, 2);

    auto* hint = new QLabel(
        QStringLiteral("Hinweis: Bestehende Dateien bleiben an ihrem bisherigen Ort.\n"
                       "Neue Dateien werden ab jetzt in die gewählten Ordner geschrieben."),
        this);
    hint->setObjectName(QStringLiteral("hinweis"));
    set_text_colour(hint, HINT_COLOUR);
    hint->setAlignment(Qt::AlignLeft);
    hint->setContentsMargins(0, 4, 0, 0);
    grid->addWidget(hint, 2, 0, 1, 3, Qt::AlignHCenter);

    for (QPushButton* button : {choose_csv_button, choose_pdf_button}) {
        button->setAutoDefault(false);  // no key is bound in this dialog
    }
    const DialogButtons buttons = add_cancel_and_save(this, grid, 3, [this] { save_and_close(); });

    setTabOrder(csv_entry, choose_csv_button);
    setTabOrder(choose_csv_button, pdf_entry);
    setTabOrder(pdf_entry, choose_pdf_button);
    setTabOrder(choose_pdf_button, buttons.save);
    setTabOrder(buttons.save, buttons.cancel);
}

void SpeicherorteDialog::choose_into(QLineEdit* entry, const char* title) {
    if (const std::optional<std::string> folder = desktop_.choose_folder(title)) {
        entry->setText(qs(*folder));
    }
}

void SpeicherorteDialog::choose_csv() { choose_into(csv_entry, "Ordner für CSV-Dateien wählen"); }

void SpeicherorteDialog::choose_pdf() { choose_into(pdf_entry, "Ordner für PDF-Dateien wählen"); }

void SpeicherorteDialog::save_and_close() {
    try {
        // Nothing that fails to be saved takes effect: the old folders then stay in force.
        settings_.set_folders(folder_or_config_dir(csv_entry), folder_or_config_dir(pdf_entry));
    } catch (const std::exception& error) {
        desktop_.error("Fehler", error.what());
        return;
    }
    desktop_.information("Gespeichert",
                         "Die Speicherorte wurden gespeichert.\n\n"
                         "Neue Dateien werden ab jetzt in diesen Ordnern abgelegt.");
    accept();
}

void open_speicherorte_dialog(QWidget* root, Settings& settings, DesktopServices& desktop) {
    auto* dialog = new SpeicherorteDialog(root, settings, desktop);
    dialog->show();
}

}  // namespace zensomat
