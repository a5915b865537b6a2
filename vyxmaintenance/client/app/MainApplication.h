#pragma once

#include <QApplication>

class QWidget;

namespace vyxmaintenance
{

// The program's application object: names, the command pointer type for queued signals, the
// installed style, and an end when the last window closes.
class MainApplication : public QApplication
{
    Q_OBJECT

public:
    MainApplication(int& argc, char** argv);

    // Shows the widget and makes it the active window; null is ignored.
    void addWindow(QWidget* widget);

    // The program's look: its style and the style sheet that comes with it, which sets the
    // fonts. Needs the application object, which then owns the style.
    static void InstallStyle();

protected slots:
    void SlotQuit();
};

} // namespace vyxmaintenance
