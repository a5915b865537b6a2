#pragma once

#include <QWidget>

#include "vyxraw/ParameterFacade.h"

namespace VyxGui
{

class ParameterWidget;

// Makes the editor for one child of a group editor; which editor class serves which parameter
// kind is the implementation's choice.
class ParameterWidgetCreator
{
public:
    virtual ~ParameterWidgetCreator() = default;
    // A new editor for the parameter, or null for none.
    virtual ParameterWidget* CreateParameterWidget(VyxRaw::Pid pid, VyxRaw::ParameterFacade facade,
                                                   QWidget* parent, Qt::WindowFlags flags) = 0;
};

} // namespace VyxGui
