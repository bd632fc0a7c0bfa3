#pragma once

#include <filesystem>

class QWidget;

namespace zensomat {

class DesktopServices;
class Settings;
struct OverviewOutcome;

// Tells the teacher what the overview did: "Keine Daten", the missing PDF library, or
// nothing but the PDF handed to the viewer, and where it is when no viewer can start.
void present_overview(DesktopServices& desktop, const OverviewOutcome& outcome);

enum class ResultLog { Points, Dictation };

// The file actions of the "📋 Übersicht" menu, shared by both mode views; `log` says
// which result log "öffnen" and "löschen" work on.
class OverviewMenuActions {
public:
    OverviewMenuActions(QWidget* window_parent, const Settings& settings,
                        DesktopServices& desktop, ResultLog log);

    void show_changelog();
    void send_feedback();
    void open_result_log();
    void create_overview();
    void delete_result_log();
    // Both logs and both overview files.
    void delete_all_results();

private:
    std::filesystem::path log_path() const;

    QWidget* window_parent_;
    const Settings& settings_;
    DesktopServices& desktop_;
    ResultLog log_;
};

}  // namespace zensomat
