#pragma once

#include <filesystem>

class QWidget;

namespace zensomat {

class DesktopServices;
class Settings;
struct OverviewOutcome;
struct TornRow;

// Tells the teacher that a torn row was moved out of a result log, and where it is kept.
void tell_about_torn_row(DesktopServices& desktop, const TornRow& torn);

// Tells the teacher what the overview did: "Keine Daten", the missing PDF library, or
// nothing but the PDF handed to the viewer, and where it is when no viewer can start.
void present_overview(DesktopServices& desktop, const OverviewOutcome& outcome);

enum class ResultLog { Noten, Diktat };

// The file actions of the "📋 Übersicht" menu, shared by both mode views; `log` says
// which result log "öffnen" and "löschen" work on.
class ResultActions {
public:
    ResultActions(QWidget* root, const Settings& settings, DesktopServices& desktop,
                  ResultLog log);

    void _zeige_changelog();
    void _zeige_feedback_dialog();
    void _oeffne_csv();
    void _gesamtuebersicht();
    void _csv_loeschen();
    void _gesamtuebersicht_loeschen();

private:
    std::filesystem::path log_path() const;

    QWidget* root_;
    const Settings& settings_;
    DesktopServices& desktop_;
    ResultLog log_;
};

}  // namespace zensomat
