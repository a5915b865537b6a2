#pragma once

#include <QList>
#include <QMap>

#include "vyxraw/ParameterFacade.h"
#include "vyxraw/ParameterInterface.h"

namespace VyxRaw
{

// A parameter holding child parameters and descriptive metadata parameters. Its value is its
// enabled state. Operations by Pid reach the group itself or every matching parameter below it.
class ParameterGroup : public ParameterInterface
{
public:
    // A null value (invalid, or a null text, byte array, date and the like) becomes true.
    ParameterGroup(Pid pid, const QString& rName, const QVariant& rValue);
    ParameterGroup(const ParameterGroup& rOther);

    using ParameterInterface::operator=;
    using ParameterInterface::operator==;
    virtual ParameterGroup& operator=(const ParameterGroup& rOther);
    // Children and metadata items are compared one level deep, by the base comparison.
    virtual bool operator==(const ParameterGroup& rOther) const;

    using ParameterInterface::FromString;
    using ParameterInterface::SetEnabled;
    virtual void SetValue(Pid pid, const QVariant& rValue);
    virtual void FromString(Pid pid, const QString& rText);

    ParameterInterface* Clone() const override;
    // Every child's answer; an empty child counts as false.
    bool CreateTempData() override;
    bool DeleteTempData() override;
    // True exactly for "true"; sets the value only.
    void FromString(const QString& rText) override;
    QString ValueToString(const QVariant& rValue) const override;
    QString ValueToDisplayString(const QVariant& rValue) const override;
    // The value converted to bool.
    bool IsEnabled() const override;
    // Sets both the value and the enabled flag.
    void SetEnabled(bool flag) override;

    void SetEnabled(Pid pid, bool flag);
    void SetReadOnly(Pid pid, bool flag);

    // Recursive: the whole tree in pre-order, each group without its children; otherwise copies
    // of the direct children.
    QList<ParameterFacade> GetContents(bool recursive) const;
    // A clone of the first parameter with the Pid, depth first; empty when none has it.
    ParameterFacade GetChild(Pid pid) const;
    // Replaces every parameter below this group whose Pid is the facade's by a copy of it.
    void Update(const ParameterFacade& rFacade);
    void AddMetadataItem(const ParameterFacade& rFacade);

    QList<ParameterFacade> mChildren;
    QMap<Pid, ParameterFacade> mMetadata;

private:
    template <class Apply> void ApplyToPid(Pid pid, const Apply& rApply);
};

} // namespace VyxRaw
