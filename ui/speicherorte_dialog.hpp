#pragma once

#include <QDialog>

class QLineEdit;

namespace zensomat {

class DesktopServices;
class Settings;

// Chooses the CSV and PDF folders. Only "Speichern" changes the settings; cancelling or
// closing the window discards what was typed.
class SpeicherorteDialog : public QDialog {
    Q_OBJECT

public:
    SpeicherorteDialog(QWidget* root, Settings& settings, DesktopServices& desktop);

    void choose_csv();
    void choose_pdf();
    void save_and_close();

    QLineEdit* csv_entry;
    QLineEdit* pdf_entry;

private:
    void choose_into(QLineEdit* entry, const char* title);

    Settings& settings_;
    DesktopServices& desktop_;
};

// Builds the dialog over the main window, shows it and returns at once.
void open_speicherorte_dialog(QWidget* root, Settings& settings, DesktopServices& desktop);

}  // namespace zensomat
