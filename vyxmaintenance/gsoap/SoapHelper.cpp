/*
 * Translates between the program's maintenance records and the generated protocol types, and
 * checks whether received texts can be taken over unchanged. On the way out, wire objects are
 * allocated in the caller's SOAP context, a failed allocation throws std::bad_alloc, and an empty
 * record leaves the caller's pointer untouched. On the way in, null wire pointers are accepted and
 * texts are read as UTF-8. The text conversions cut silently at a NUL and do not report malformed
 * input, so the exactness checks must look at a response before its texts are converted.
 */
#include "vyxmaintenance/gsoap/SoapHelper.h"

#include <exception>
#include <stdexcept>

#include <QByteArray>

#include "vyxcore/base/LogRecord.h"
#include "zanderlin/source/LocaleText.h"

namespace vyxmaintenance
{
namespace
{
std::string* NewWireText(struct soap* soap, const QString& text)
{
    std::string* wire = soap_new_std__string(soap);
    if (!wire)
    {
        throw std::bad_alloc();
    }
    *wire = QStringToWire(text);
    return wire;
}
} // namespace

std::string QStringToWire(const QString& text)
{
    // The temporary byte array lives until the returned string has been built, so the pointer from
    // constData() stays valid for the copy.
    return std::string(text.toUtf8().constData());
}

QString WireToQString(const std::string& text)
{
    return QString::fromUtf8(text.c_str());
}

bool IsExactWireText(const std::string& text)
{
    // Bytes are read as unsigned; with a signed char, a lead such as 0xE2 would be negative and
    // miss the range tests below.
    const unsigned char* byte = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* const end = byte + text.size();
    while (byte < end)
    {
        const unsigned char lead = *byte;
        char32_t code = lead;
        std::size_t length = 1;
        // Bytes that cannot start a sequence fall through to the last branch: stray continuation
        // bytes, 0xC0 and 0xC1, which could begin only overlong forms, and leads above 0xF4, which
        // would pass U+10FFFF.
        if (lead >= 0xF0 && lead <= 0xF4)
        {
            code = lead & 0x07;
            length = 4;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            code = lead & 0x0F;
            length = 3;
        }
        else if (lead >= 0xC2 && lead <= 0xDF)
        {
            code = lead & 0x1F;
            length = 2;
        }
        else if (lead >= 0x80)
        {
            return false;
        }
        // This must come before the continuation bytes are read, or a sequence cut off at the end
        // of the text would be read past its end.
        if (static_cast<std::size_t>(end - byte) < length)
        {
            return false;
        }
        for (std::size_t i = 1; i < length; ++i)
        {
            if ((byte[i] & 0xC0) != 0x80)
            {
                return false;
            }
            // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends
            // as 0x20AC, the euro sign.
            code = (code << 6) | (byte[i] & 0x3F);
        }
        // The smallest code that needs each length, indexed by length, refuses overlong forms: E0
        // 80 AF decodes to 0x2F, which is allowed as a character but lies below 0x800.
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        // The gaps exclude control characters other than tab, line feed and carriage return, the
        // surrogates, U+FFFE and U+FFFF. NUL is refused too, so a text that passes is not
        // shortened by WireToQString.
        const bool allowed = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code < 0x7F) ||
                             (code >= 0x80 && code <= 0xD7FF) || (code >= 0xE000 && code <= 0xFFFD) ||
                             (code >= 0x10000 && code <= 0x10FFFF);
        if (code < least[length] || !allowed)
        {
            return false;
        }
        byte += length;
    }
    return true;
}

bool HasExactTexts(const vyx__ServiceFetchInformationResponse& response)
{
    return IsExactWireText(response.ServiceVersion) && IsExactWireText(response.Name) &&
           IsExactWireText(response.SoftwareVersion);
}

bool HasExactTexts(const vyx__LogListResponse& response)
{
    if (response.Sources)
    {
        for (const vyx__AvailableLogsType* source : response.Sources->Source)
        {
            if (source && !(IsExactWireText(source->Type) && IsExactWireText(source->StartTime)))
            {
                return false;
            }
        }
    }
    return true;
}

bool HasExactTexts(const vyx__LogListCollectionsResponse& response)
{
    for (const std::string& name : response.LogCollection)
    {
        if (!IsExactWireText(name))
        {
            return false;
        }
    }
    return true;
}

bool HasExactTexts(const vyx__LogStatusResponse& response)
{
    if (response.Status)
    {
        for (const vyx__CommandStatusType* status : response.Status->Status)
        {
            // An absent optional detail passes, as there is no text to check.
            if (status && !(IsExactWireText(status->CommandID) && IsExactWireText(status->ClientIP) &&
                            IsExactWireText(status->CommandType) && IsExactWireText(status->CommandStatus) &&
                            (!status->ProgressDetails || IsExactWireText(*status->ProgressDetails)) &&
                            (!status->ErrorDetails || IsExactWireText(*status->ErrorDetails))))
            {
                return false;
            }
        }
    }
    return true;
}

void LogEntryList2SoapListPointer(vyx__AvailableLogsListType** list, struct soap* soap,
                                  const LogEntryList& entries)
{
    if (entries.isEmpty())
    {
        return;
    }
    vyx__AvailableLogsListType* wire = soap_new_vyx__AvailableLogsListType(soap);
    if (!wire)
    {
        throw std::bad_alloc();
    }
    *list = wire;
    // The caller's pointer is already set here, so a failed allocation in the loop leaves it with
    // the sources made so far.
    for (const LogEntry& entry : entries)
    {
        vyx__AvailableLogsType* source = soap_new_req_vyx__AvailableLogsType(
            soap, entry.GetLogType(), entry.GetStartTime(), entry.GetDurationSeconds());
        if (!source)
        {
            throw std::bad_alloc();
        }
        wire->Source.push_back(source);
    }
}

void AppendSoapSources(const vyx__AvailableLogsListType* list, LogEntryList& entries)
{
    if (!list)
    {
        return;
    }
    for (const vyx__AvailableLogsType* source : list->Source)
    {
        if (source)
        {
            entries.append(LogEntry(source->Type, source->StartTime, source->DurationSeconds));
        }
    }
}

LogEntryList SoapListPointer2LogEntryList(const vyx__AvailableLogsListType* list)
{
    LogEntryList entries;
    // The list is declared outside the try block so that the entries appended before an exception
    // can still be returned.
    try
    {
        AppendSoapSources(list, entries);
    }
    catch (const std::exception& error)
    {
        VYX_LOG(2, 0, "Maintenance",
                std::string(
                    "SoapListPointer2LogEntryList() Could not create log entry list from soap. Error:\n ") +
                    zanderlin::LocaleText::ExceptionMessage(error) + " \n. No Logs for you.");
    }
    return entries;
}

void CommandStatusPtr2SoapCommandStatusPointer(vyx__CommandStatusType** wire, struct soap* soap,
                                               CommandStatusPtr status)
{
    if (!status || status->GetCommandId().isEmpty())
    {
        return;
    }
    vyx__CommandStatusType* made = soap_new_vyx__CommandStatusType(soap);
    if (!made)
    {
        throw std::bad_alloc();
    }
    *wire = made;
    made->ClientIP = QStringToWire(status->GetClientIp());
    made->CommandID = QStringToWire(status->GetCommandId());
    made->CommandStatus = eCommandStateToString(status->GetCommandState());
    made->CommandType = eCommandTypeToString(status->GetCommandType());
    made->ProgressPercent = status->GetProgressPercent();
    made->FinishedPhases = status->GetFinishedPhases();
    // An empty detail leaves the optional member null, so the element is left out instead of being
    // sent empty.
    if (!status->GetProgressDetails().isEmpty())
    {
        made->ProgressDetails = NewWireText(soap, status->GetProgressDetails());
    }
    if (!status->GetErrorDetails().isEmpty())
    {
        made->ErrorDetails = NewWireText(soap, status->GetErrorDetails());
    }
}

CommandStatusPtr SoapCommandStatusPointer2CommandStatusPtr(const vyx__CommandStatusType* wire)
{
    if (!wire)
    {
        return CommandStatusPtr();
    }
    // The finished phases come before the percentage here, the reverse of the wire order. Both are
    // numbers, so the compiler would not catch a swap.
    CommandStatusPtr status(new CommandStatus(WireToQString(wire->CommandID), WireToQString(wire->ClientIP),
                                              StringToeCommandType(wire->CommandType),
                                              StringToeCommandState(wire->CommandStatus),
                                              wire->FinishedPhases, wire->ProgressPercent));
    if (wire->ProgressDetails)
    {
        status->SetProgressDetails(WireToQString(*wire->ProgressDetails));
    }
    if (wire->ErrorDetails)
    {
        status->SetErrorDetails(WireToQString(*wire->ErrorDetails));
    }
    return status;
}

void CommandStatusList2SoapListPointer(vyx__CommandStatusListType** wire, struct soap* soap,
                                       const VyxCore::TReadLockedPtr<CommandStatusList>& list,
                                       FilterCommandStatus* filter)
{
    if (!list || list->IsEmpty())
    {
        return;
    }
    vyx__CommandStatusListType* made = soap_new_vyx__CommandStatusListType(soap);
    if (!made)
    {
        throw std::bad_alloc();
    }
    *wire = made;
    // The loop stops at GetLastEntry() without writing it, so that iterator serves as the end
    // position.
    for (CommandStatusList::const_iterator entry = list->GetFirstEntry(); entry != list->GetLastEntry();
         ++entry)
    {
        // A refused entry leaves no nil behind. If the filter refuses them all, the caller gets a
        // list object without entries, not the null pointer that an empty input list leaves.
        if (filter && !filter->Matches(entry->second))
        {
            continue;
        }
        // A status without an id adds a nil entry, as the list's wire form keeps its place.
        vyx__CommandStatusType* element = nullptr;
        CommandStatusPtr2SoapCommandStatusPointer(&element, soap, entry->second);
        made->Status.push_back(element);
    }
}

void SoapListPointer2CommandStatusList(const VyxCore::TWriteLockedPtr<CommandStatusList>& list,
                                       const vyx__CommandStatusListType* wire)
{
    if (!list || !wire)
    {
        return;
    }
    for (const vyx__CommandStatusType* element : wire->Status)
    {
        list->Add(SoapCommandStatusPointer2CommandStatusPtr(element));
    }
}

} // namespace vyxmaintenance
