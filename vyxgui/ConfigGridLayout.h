#pragma once

#include <QGridLayout>

class QLabel;

namespace VyxGui
{

// Builds a settings form row by row in three columns: a label of fixed width, a stretching value
// and a narrow extra column. Every row widget gets the fixed row height. The sizes come from the
// style metrics at construction. Null widgets are left out; their row still counts.
class ConfigGridLayout : public QGridLayout
{
    Q_OBJECT

public:
    // Installs itself on parent.
    explicit ConfigGridLayout(QWidget* parent);

    // A header over all three columns, then an empty gap row.
    void AddHeader(QLabel* label);
    void AddHeader(const QString& text);
    // An empty row of the row height.
    void AddSpace();
    // An empty row that takes the spare height.
    void AddStretch();
    // One widget over all three columns.
    void AddRow(QWidget* widget);
    // The value spans the value and extra columns.
    void AddRow(QWidget* label, QWidget* value);
    void AddRow(const QString& text, QWidget* value);
    void AddRow(QWidget* label, QWidget* value, QWidget* extra);
    void AddRow(const QString& text, QWidget* value, QWidget* extra);
    // For rows added from now on.
    void SetColumnWidths(int labelWidth, int extraWidth);

private:
    // Column 0 of the current row, at the label width.
    void PlaceLabel(QWidget* label);

    int mNextRow;
    int mRowHeight;
    int mSpacing;
    int mLabelWidth;
    int mExtraWidth;
};

} // namespace VyxGui
