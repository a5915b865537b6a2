#pragma once

#include <QStringList>

#include "vyxraw/ParameterString.h"

namespace VyxRaw
{

// A file path, with the name filters and title of the dialog that picks it.
class ParameterPath : public ParameterString
{
public:
    ParameterPath(Pid pid, const QString& rName, const QVariant& rValue);
    ParameterPath(const ParameterPath& rOther) = default;

    using ParameterString::operator=;
    using ParameterString::operator==;
    virtual ParameterPath& operator=(const ParameterPath& rOther);
    virtual bool operator==(const ParameterPath& rOther) const;

    ParameterInterface* Clone() const override;

    QStringList mFilters;
    // Empty: the editor's own title.
    QString mDialogTitle;
};

} // namespace VyxRaw
