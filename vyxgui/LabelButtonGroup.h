#pragma once

#include <QMap>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QHBoxLayout;

namespace VyxGui
{

// A row of checkable push buttons of which one is checked. Each button has a normal and a
// selected icon; the icons follow the checked button only through SetSilentIndex, which the
// receiver of a click calls once it has accepted the choice.
class LabelButtonGroup : public QWidget
{
    Q_OBJECT

public:
    explicit LabelButtonGroup(QWidget* parent = nullptr);

    void AddLabelButton(int id, const QString& text, const QString& toolTip, const QString& iconPath,
                        const QString& selectedIconPath, const QString& objectName);
    // Checks the button with this id without signalling and shows the icons to match.
    void SetSilentIndex(int id);

signals:
    // The user clicked the button with this id.
    void SigCurrentIndexChanged(int index);

private:
    QHBoxLayout* mpLayout;
    QButtonGroup* mpButtonGroup;
    QMap<int, QString> mSelectedIcons;
    QMap<int, QString> mNormalIcons;
};

} // namespace VyxGui
