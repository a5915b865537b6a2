#pragma once

#include <QMap>

#include "vyxgui/parameters/ParameterWidget.h"
#include "vyxgui/parameters/ParameterWidgetCreator.h"

class QCheckBox;
class QGridLayout;

namespace VyxGui
{

// Edits a parameter group: a header with an enable check box and the name, and one editor per
// child from the creator, laid out top-down in columns of limited height. Children's signals
// leave as the group editor's own; the check box switches the group and reports StateChanged.
class ParameterGroupWidget : public ParameterWidget
{
    Q_OBJECT

public:
    // Without a creator the editor builds nothing.
    ParameterGroupWidget(VyxRaw::Pid pid, const VyxRaw::ParameterFacade& rFacade,
                         ParameterWidgetCreator* pCreator, QWidget* parent = nullptr,
                         Qt::WindowFlags flags = Qt::WindowFlags(), bool showEnableCheckBox = true);

    void Init() override;
    // Sets the check box with its signals open, so a change reports StateChanged.
    void SetValue(const QVariant& rValue) override;
    void SetValue(const VyxRaw::ParameterFacade& rFacade) override;
    QVariant GetValue() const override;
    QList<VyxGui::ParameterWidget*> GetContents() const override;
    void Reset(VyxRaw::ParameterFacade facade) override;

public slots:
    virtual void CheckStateChanged(int state);

protected:
    // Highest a column may grow, distance of columns and the spacing of the grid.
    static constexpr int ColumnLimit = 285;
    static constexpr int ColumnPitch = 362;
    static constexpr int RowSpacing = 3;
    static constexpr int ColumnSpacing = 12;

    struct ColumnLayout
    {
        int column = 0;
        int row = 0;
        int columnHeight = 0;
        int largestClosedHeight = 0;
    };
    static QGridLayout* NewGrid();
    // Places an editor below the last one, opening a new column when it would overflow.
    void Place(ParameterWidget* pEditor, ColumnLayout& rLayout);
    // Width and height from the columns; the last column's height counts only while alone.
    void FixSize(const ColumnLayout& rLayout);

    QGridLayout* mGridLayout;
    QCheckBox* mEnableCheckBox;
    QMap<VyxRaw::Pid, ParameterWidget*> mChildWidgets;
    ParameterWidgetCreator* mCreator;
    bool mShowEnableCheckBox;
};

} // namespace VyxGui
