#pragma once

#include "vyxgui/PinContainerWidget.h"

namespace vyxmaintenance
{

// The main window's left column: a foldable panel with the DOCUMENTATION button, which opens
// the manual beside the executable, and the ABOUT button, which shows the about box.
class InfoWidget : public VyxGui::PinContainerWidget
{
    Q_OBJECT

public:
    explicit InfoWidget(QWidget* parent = nullptr);

public slots:
    void SlotFoldClicked(bool value);
    void SlotShowDocumentation();
    void SlotShowAbout();

private:
    QWidget* mpContent;
};

} // namespace vyxmaintenance
