#pragma once

#include <QString>

namespace vyxmaintenance
{

class MainWindow;

// Test-only driver of the running program (built into travenor-automation, never into
// travenor): it waits for the expected server in the list, selects it, gathers one log source
// into a folder, optionally downloads the first listed collection into another, waits until
// the task page shows them finished and no other task, optionally saves screenshots, and closes
// the window.
namespace automation
{

struct Options
{
    QString gatherFolder;
    QString downloadFolder; // no download when empty
    QString expectedUrl = QStringLiteral("http://127.0.0.1:8070");
    QString screenshotFolder; // none when empty
    int timeoutSeconds = 30;
    // Closes the window as soon as the download has begun writing, without gathering first.
    bool closeWhileDownloading = false;
};

// Reads and removes the driver's own options; false with a message on stderr when they are wrong.
bool TakeOptions(int& argc, char** argv);

// Starts the scenario once the event loop runs. A failed step ends the event loop with 3.
void Attach(MainWindow* window);

// After the program's run: with closeWhileDownloading, whether the run ended within 2.5 s of
// the close and no QThread of the program is left (said on stderr either way); true otherwise.
bool EndedCleanly();

} // namespace automation
} // namespace vyxmaintenance
