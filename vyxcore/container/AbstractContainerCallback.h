#pragma once

#include <QMap>
#include <QRecursiveMutex>
#include <QString>
#include <QVariant>

namespace VyxCore
{

class ModelInterface;

// An observer of a model's atoms, notified by name ("PostSet", or "PostSet:" and a path to narrow
// it to matching paths). A callback that carries the parameter "model" belongs to the model,
// which deletes it when it clears its callbacks.
class AbstractContainerCallback
{
public:
    explicit AbstractContainerCallback(const QString& rName);
    virtual ~AbstractContainerCallback();

    virtual void OnAtomChanged(ModelInterface& rModel, const QString& rPath,
                               const QList<QVariant>& rOldValues, const QList<QVariant>& rNewValues) = 0;

    void SetName(const QString& rName);
    QString GetName() const;
    void SetParameter(const QString& rName, const QVariant& rValue);
    bool HasParameter(const QString& rName) const;
    // An invalid variant when there is no such parameter.
    QVariant GetParameter(const QString& rName) const;
    void ClearParameters();

private:
    AbstractContainerCallback(const AbstractContainerCallback&) = delete;
    AbstractContainerCallback& operator=(const AbstractContainerCallback&) = delete;

    QString mName;
    QMap<QString, QVariant> mParameters;
    mutable QRecursiveMutex mMutex;
};

} // namespace VyxCore
