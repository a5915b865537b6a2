#pragma once

// Conversions between the maintenance records and the generated protocol types. Every protocol
// object made here is allocated in the given SOAP context and dies with its managed objects.

#include "vyxcore/base/ReadWriteObjectPtr.h"
#include "vyxmaintenance/CommandStatus.h"
#include "vyxmaintenance/CommandStatusList.h"
#include "vyxmaintenance/FilterCommandStatus.h"
#include "vyxmaintenance/LogEntryList.h"
#include "vyxmaintenanceH.h"

namespace vyxmaintenance
{

// Texts travel as UTF-8; both ways end at the first NUL, so no text carries a hidden tail.
std::string QStringToWire(const QString& text);
QString WireToQString(const std::string& text);

// Whether a received text is what the reply said: well-formed UTF-8 of characters that XML
// allows, without U+007F, which the runtime puts where it met an undefined entity reference.
bool IsExactWireText(const std::string& text);
// The same for every text of an answer that the client takes over.
bool HasExactTexts(const vyx__ServiceFetchInformationResponse& response);
bool HasExactTexts(const vyx__LogListResponse& response);
bool HasExactTexts(const vyx__LogListCollectionsResponse& response);
bool HasExactTexts(const vyx__LogStatusResponse& response);

// Sets *list only when the records are not empty; an untouched null pointer goes out as nil.
void LogEntryList2SoapListPointer(vyx__AvailableLogsListType** list, struct soap* soap,
                                  const LogEntryList& entries);

// Null gives an empty list. A source that is no valid log entry is logged and ends the walk;
// the entries before it are kept.
LogEntryList SoapListPointer2LogEntryList(const vyx__AvailableLogsListType* list);

// Appends the sources of a wire list in document order; nil entries are no sources and are
// skipped. Throws std::invalid_argument at a source with an empty type, keeping those before it.
void AppendSoapSources(const vyx__AvailableLogsListType* list, LogEntryList& entries);

// Nothing is made for an empty pointer or an empty command id.
void CommandStatusPtr2SoapCommandStatusPointer(vyx__CommandStatusType** wire, struct soap* soap,
                                               CommandStatusPtr status);

// Null gives an empty pointer.
CommandStatusPtr SoapCommandStatusPointer2CommandStatusPtr(const vyx__CommandStatusType* wire);

// Writes the entries the filter accepts (all without a filter); an empty list makes nothing.
void CommandStatusList2SoapListPointer(vyx__CommandStatusListType** wire, struct soap* soap,
                                       const VyxCore::TReadLockedPtr<CommandStatusList>& list,
                                       FilterCommandStatus* filter);

// Adds the wire statuses in document order; entries already in the list win.
void SoapListPointer2CommandStatusList(const VyxCore::TWriteLockedPtr<CommandStatusList>& list,
                                       const vyx__CommandStatusListType* wire);

} // namespace vyxmaintenance
