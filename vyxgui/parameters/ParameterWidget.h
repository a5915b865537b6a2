#pragma once

#include <QList>
#include <QVariant>
#include <QWidget>

#include "vyxraw/ParameterFacade.h"
#include "vyxraw/ParameterTypes.h"

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace VyxGui
{

// Base of the editors that show one raw parameter in a single row. Values and parameters come
// in through SetValue and Reset, which never emit; only a user edit leaves as ValueChanged.
// The constructor runs the base's Init; each editor's constructor then runs its own.
class ParameterWidget : public QWidget
{
    Q_OBJECT

public:
    ParameterWidget(VyxRaw::Pid pid, const VyxRaw::ParameterFacade& rFacade, QWidget* parent = nullptr,
                    Qt::WindowFlags flags = Qt::WindowFlags());
    ~ParameterWidget() override;

    VyxRaw::Pid GetPid() const { return mPid; }
    const VyxRaw::ParameterFacade& GetFacade() const { return mFacade; }

public slots:
    virtual void Init();
    virtual void SetValue(const QVariant& rValue);
    // Shows the facade's value; the own copy stays.
    virtual void SetValue(const VyxRaw::ParameterFacade& rFacade);
    virtual QVariant GetValue() const;
    virtual QList<VyxGui::ParameterWidget*> GetContents() const;
    virtual void Reset(VyxRaw::ParameterFacade facade) = 0;
    // Visible only for a parameter that supports the processing.
    virtual void SetProcessing(VyxRaw::Processing processing);

signals:
    void ValueChanged(VyxRaw::Pid pid, const QVariant& rValue);
    void StateChanged(VyxRaw::Pid pid, const VyxRaw::ParameterFacade& rFacade);

protected:
    // Editable: a parameter that is enabled and not read-only.
    static bool IsEditable(const VyxRaw::ParameterFacade& rFacade);
    void ApplyEditableRule();
    // A row layout without margins and spacing 3, not yet installed.
    static QHBoxLayout* NewRow();
    // Replaces the own copy unless the facade is empty.
    void TakeOver(const VyxRaw::ParameterFacade& rFacade);

    VyxRaw::Pid mPid;
    VyxRaw::ParameterFacade mFacade;
    QLabel* mNameLabel;
    QPushButton* mButtonM;
    QPushButton* mButtonD;
};

} // namespace VyxGui
