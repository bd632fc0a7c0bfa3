#include "ui/desktop/qt_desktop_services.hpp"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMarginsF>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

#include "common/errors.hpp"
#include "common/platform.hpp"
#include "ui/desktop/yes_no_dialog.hpp"
#include "ui/widgets/qt_text.hpp"

namespace zensomat {

QWidget* QtDesktopServices::box_parent() const {
    // A box shown while a modal dialog is open must sit on that dialog, or it could
    // end up behind it.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    // A class test window is a window of its own; its boxes belong over it.
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible()) {
        return active;
    }
    return main_window_;
}

void QtDesktopServices::information(const std::string& title, const std::string& text) {
    QMessageBox::information(box_parent(), qs(title), qs(text));
}

void QtDesktopServices::warning(const std::string& title, const std::string& text) {
    QMessageBox::warning(box_parent(), qs(title), qs(text));
}

void QtDesktopServices::error(const std::string& title, const std::string& text) {
    QMessageBox::critical(box_parent(), qs(title), qs(text));
}

bool QtDesktopServices::ask_standard_question(const std::string& title, const std::string& text,
                                              DefaultAnswer default_answer) {
    QMessageBox box(QMessageBox::Question, qs(title), qs(text),
                    QMessageBox::Yes | QMessageBox::No, box_parent());
    // German also where Qt's own translations are missing.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
    box.setDefaultButton(default_answer == DefaultAnswer::Yes ? QMessageBox::Yes
                                                              : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool QtDesktopServices::ask_yes_no(const std::string& title, const std::string& text,
                                   DefaultAnswer default_answer) {
    return zensomat::ask_yes_no(main_window_, title, text, default_answer);
}

std::optional<std::string> QtDesktopServices::choose_folder(const std::string& title) {
    const QString folder = QFileDialog::getExistingDirectory(box_parent(), qs(title));
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    return utf8(QDir::toNativeSeparators(folder));
}

std::optional<std::filesystem::path> QtDesktopServices::choose_open_file(
    const std::string& title, const std::string& filter, const std::filesystem::path& folder) {
    const QString file = QFileDialog::getOpenFileName(box_parent(), qs(title),
                                                      qs(path_to_utf8(folder)), qs(filter));
    if (file.isEmpty()) {
        return std::nullopt;
    }
    return path_from_utf8(utf8(QDir::toNativeSeparators(file)));
}

std::optional<std::filesystem::path> QtDesktopServices::choose_save_file(
    const std::string& title, const std::filesystem::path& suggested, const std::string& filter) {
    const QString file = QFileDialog::getSaveFileName(box_parent(), qs(title),
                                                      qs(path_to_utf8(suggested)), qs(filter));
    if (file.isEmpty()) {
        return std::nullopt;
    }
    return path_from_utf8(utf8(QDir::toNativeSeparators(file)));
}

std::optional<std::string> QtDesktopServices::ask_text(const std::string& title,
                                                       const std::string& label,
                                                       const std::string& preset) {
    QInputDialog dialog(box_parent());
    dialog.setWindowTitle(qs(title));
    dialog.setLabelText(qs(label));
    dialog.setTextValue(qs(preset));
    // German also where Qt's own translations are missing.
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return utf8(dialog.textValue());
}

void QtDesktopServices::print_with_preview(const std::string& title,
                                           const std::function<void(QPrinter&)>& paint) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(qs(title));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
    // The printouts lay out their own margins on the whole sheet. After the layout, which
    // would otherwise bring back the standard mode.
    printer.setFullPage(true);
    QPrintPreviewDialog dialog(&printer, box_parent());
    dialog.setWindowTitle(qs(title));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&paint](QPrinter* target) { paint(*target); });
    dialog.exec();
}

void QtDesktopServices::open_file(const std::filesystem::path& path) {
    const std::filesystem::path absolute = std::filesystem::absolute(path);
#ifdef Q_OS_WIN
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(qs(path_to_utf8(absolute))))) {
        throw Error("Für die Datei " + quoted_path(absolute) +
                    " wurde kein Programm zum Öffnen gefunden.");
    }
#else
#ifdef Q_OS_MACOS
    const QString opener = QStringLiteral("open");
#else
    const QString opener = QStringLiteral("xdg-open");
#endif
    // Started directly, never through a shell, so no character of the path is special.
    // Detached, because xdg-open may run the viewer itself and end only when the viewer
    // is closed; the program must not freeze that long. Its exit status says nothing
    // about the report, so nobody waits for it.
    QProcess process;
    process.setProgram(opener);
    process.setArguments({qs(path_to_utf8(absolute))});
    if (!process.startDetached()) {
        throw Error(utf8(opener) + " konnte nicht gestartet werden: " +
                    utf8(process.errorString()));
    }
#endif
}

void QtDesktopServices::open_url(const std::string& url) {
    // fromEncoded keeps the percent-encoding exactly as built.
    QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(url)));
}

}  // namespace zensomat
