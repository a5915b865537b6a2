#pragma once

#include <QMainWindow>

namespace vyxmaintenance
{

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};

} // namespace vyxmaintenance
