#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QRecursiveMutex>
#include <QStringList>
#include <QVariant>

#include "vyxcore/container/AbstractContainer.h"
#include "vyxcore/container/AbstractContainerCallback.h"

class QAbstractButton;
class QComboBox;
class QRegularExpressionValidator;
class QSlider;
class QSpinBox;
class QWidget;

namespace VyxGui
{

class SynchronizableContainer;

// The model's "PostSet" observer that refreshes a synchronising container. Its parameter "model"
// holds the container's address (not the model's), which also makes the model delete it when it
// clears its callbacks.
class SynchronizableContainerPostSetCallback : public VyxCore::AbstractContainerCallback
{
public:
    explicit SynchronizableContainerPostSetCallback(SynchronizableContainer* pContainer);
    ~SynchronizableContainerPostSetCallback() override;

    void OnAtomChanged(VyxCore::ModelInterface& rModel, const QString& rPath,
                       const QList<QVariant>& rOldValues, const QList<QVariant>& rNewValues) override;
};

// Keeps Qt input widgets and the atoms of a model equal both ways: widgets are bound to a key
// (an atom path, "*" levels allowed); a change of a matching atom rewrites them, a user edit
// writes into the atom's current state, and every change of the model is announced by
// Changed(QString). Use it on the GUI thread only; the model must outlive it.
class SynchronizableContainer : public QObject
{
    Q_OBJECT

public:
    SynchronizableContainer(VyxCore::ModelInterface& rModel, QObject* parent);
    ~SynchronizableContainer() override;

    void SetMapping(const QString& rKey, QWidget* pWidget);
    // An empty list binds nothing. Every call adds an entry, also for a key or widget bound before.
    void SetMapping(const QString& rKey, const QList<QWidget*>& rWidgets);
    void SetMapping(const QString& rKey, const QList<QAbstractButton*>& rButtons);
    // Removes every entry whose key begins with the prefix; the widgets stay connected but find
    // no key any more.
    void RemoveMapping(const QString& rPrefix);

    // Refreshes the widgets of the first matching mapping key (all matching keys with allKeys);
    // notify announces the refreshed key and the given key when the model has their atoms.
    void UpdateWidget(const QString& rKey, bool allKeys, bool notify, bool exact);
    // The first key in key order that binds the widget; empty when none does.
    QString GetKeyByWidget(QWidget* pWidget);
    QStringList GetMatchingMappingKeys(const QString& rKey, bool exact);

    void UpdateComboBox(QComboBox* pComboBox, const QString& rKey);
    void UpdateSpinBox(QSpinBox* pSpinBox, const QString& rKey);
    void UpdateSlider(QSlider* pSlider, const QString& rKey);

    // The text a combo box shows for an allowed value.
    virtual QString LocalizeAtomValue(const QString& rKey, const QVariant& rValue);
    // Called just before each Changed(QString).
    virtual void OnAtomChanged(const QString& rKey, const QList<QVariant>& rValues);

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

    // An empty model that lives for the whole run.
    static VyxCore::AbstractContainer mDummyModel;

signals:
    void Changed(const QString& rMapKey);

private slots:
    // Writes the sending widget's value into the model.
    void Changed();

private:
    // Destroyed widgets read as null and are skipped like null entries.
    typedef QList<QPointer<QWidget>> WidgetList;

    void ConnectWidget(QWidget* pWidget);
    void RefreshWidget(QWidget* pWidget, const QString& rKey,
                       const VyxCore::AbstractContainerStandaloneAtom& rAtom);
    void RefreshRadioGroup(const WidgetList& rWidgets, const VyxCore::AbstractContainerStandaloneAtom& rAtom);
    // False for kinds that have no value of their own.
    bool WidgetValue(QWidget* pWidget, const VyxCore::AbstractContainerStandaloneAtom& rAtom,
                     QVariant& rValue);
    QString ComboBoxValue(QComboBox* pComboBox, const VyxCore::AbstractContainerStandaloneAtom& rAtom);
    void WriteRadioGroup(const WidgetList& rWidgets, const QString& rKey,
                         const VyxCore::AbstractContainerStandaloneAtom& rAtom);
    // The one validator kept for the widget, made on first use.
    QRegularExpressionValidator* ValidatorFor(QWidget* pWidget);

    VyxCore::ModelInterface& mModel;
    QMultiMap<QString, WidgetList> mMapping;
    QMap<QPair<QString, bool>, QStringList> mMatchingKeysCache;
    QRecursiveMutex mMutex;
    SynchronizableContainerPostSetCallback* mpPostSetCallback;
    // one validator per widget instead of a new one on every refresh
    QHash<QWidget*, QRegularExpressionValidator*> mValidators;
};

} // namespace VyxGui
