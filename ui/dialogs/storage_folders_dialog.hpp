#pragma once

#include <QDialog>

class QLineEdit;

namespace zensomat {

class DesktopServices;
class Settings;

// Chooses the CSV and PDF folders. Only "Speichern" changes the settings; cancelling or
// closing the window discards what was typed.
class StorageFoldersDialog : public QDialog {
    Q_OBJECT

public:
    StorageFoldersDialog(QWidget* main_window, Settings& settings, DesktopServices& desktop);

private:
    void choose_folder_into(QLineEdit* field, const char* title);
    void save();

    QLineEdit* csv_field_;
    QLineEdit* pdf_field_;
    Settings& settings_;
    DesktopServices& desktop_;
};

// Builds the dialog over the main window, shows it and returns at once.
void open_storage_folders_dialog(QWidget* main_window, Settings& settings,
                                 DesktopServices& desktop);

}  // namespace zensomat
