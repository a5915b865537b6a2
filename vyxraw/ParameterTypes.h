#pragma once

#include <QtGlobal>

namespace VyxRaw
{

// Parameter identifier assigned by the application; -1 stands for no parameter.
typedef qint32 Pid;
// Processing mode; every parameter class supports mode 0 only.
typedef qint32 Processing;

// Registers Pid and ParameterFacade with the meta-type system under their own names, so that
// queued and name-based connections of the editors' signals resolve them. Safe to call often.
void RegisterMetaTypes();

} // namespace VyxRaw
