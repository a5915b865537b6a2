#pragma once

// Shared by the commands' sources: the frame of DoExecute around one proxy call.

#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include <QByteArray>

#include "vyxcore/base/LogRecord.h"
#include "vyxmaintenance/client/commands/Command.h"
#include "vyxmaintenance/client/commands/ReceivingTransfers.h"
#include "vyxmaintenance/client/commands/ServiceProxyFactory.h"
#include "vyxmaintenance/gsoap/ProxyConventions.h"
#include "vyxmaintenance/gsoap/SoapHelper.h"
#include "vyxmaintenance/wsstreaming/DownloadTarget.h"
#include "zanderlin/source/LocaleText.h"

// Log records of the commands name DoExecute, whichever helper writes them.
#define VYX_LOG_DOEXECUTE(level, component, message)                                                         \
    ::VyxCore::LogRecord((level), 0, (component), (message), __FILE__, __LINE__, "DoExecute")

namespace vyxmaintenance
{

// The runtime reads an undefined entity reference or a character that XML does not allow into
// an altered text instead of failing: such an answer is not well-formed and fails the command
// as one that could not be read (FailUnreadable).
const char* const InexactAnswerCause =
    "The server's answer holds an undefined entity reference or a character that XML does not allow.";

template <typename Call> void Command::ExecuteCall(Call call)
{
    try
    {
        SetState(1);
        mCallFailure.clear();
        mCallFailureNote.clear();
        mUnanswered = false;
        const ScopedCallCancel cancel(mpCancel);
        const ServiceProxyPtr proxy = ServiceProxyFactory::GenerateGSoapMaintenanceClient();
        const QByteArray endpoint = mServerUrl.toUtf8();
        mAskedAt = std::chrono::steady_clock::now();
        const int result = call(*proxy, endpoint.constData());
        mAnsweredAt = std::chrono::steady_clock::now();
        if (result != SOAP_OK && mpCancel->IsCancelled())
        {
            // Whatever the runtime made of the shut connection.
            mUnanswered = true;
            Fail("The client stopped waiting for the answer.", ExtractErrorFromSoap(proxy->soap));
        }
        else if (result != SOAP_OK)
        {
            mUnanswered = mCallFailure.empty() && IsLostAnswer(proxy->soap);
            Fail((mCallFailure.empty() ? DescribeCallFailure(proxy->soap) : mCallFailure) + mCallFailureNote,
                 ExtractErrorFromSoap(proxy->soap));
        }
        else if (GetState() == 1)
        {
            SetState(2); // a call with nothing to take over
        }
    }
    catch (const std::exception& error)
    {
        const std::string why = zanderlin::LocaleText::ExceptionMessage(error);
        VYX_LOG_DOEXECUTE(2, "Maintenance", "Caught an exception." + why);
        // No message, but the task still tells why it failed.
        mpStatus->SetCommandState(cs_failed);
        mpStatus->SetErrorDetails(QString::fromStdString(why));
        SetState(3);
    }
}

template <typename Proxy, typename Call>
int Command::CallWithDownload(Proxy& proxy, vyxwsstreaming::DownloadTarget& target, Call call)
{
    // The task page shows the file arriving until it is stored.
    const std::shared_ptr<ReceiveProgress> progress =
        std::make_shared<ReceiveProgress>(GetStatus()->GetCommandId(), GetType());
    target.SetReceiveReport([progress](std::uint64_t received, std::int64_t total)
                            { progress->Update(received, total); });
    proxy.soap->user = &target;
    const int result = call();
    proxy.soap->user = nullptr;
    if (result != SOAP_OK)
    {
        mCallFailure = target.Failure();
        mCallFailureNote = target.Abandon();
        return result;
    }
    std::string reason;
    if (target.Commit(reason))
    {
        mStoredFile = QString::fromUtf8(target.StoredPath().c_str());
        mStoredUnderAnotherName = target.StoredUnderAnotherName();
        // The file that took the name as the folder holds it (its case may differ).
        const QString takenName = QString::fromUtf8(target.TakenName().c_str());
        QString record = QStringLiteral("Stored as %1").arg(mStoredFile);
        if (mStoredUnderAnotherName)
        {
            record += QStringLiteral(": a file named %1 already exists there").arg(takenName);
        }
        record += QLatin1Char('.');
        while (GetStatus()->GetFinishedPhases() < GetStatus()->GetPhaseCount())
        {
            GetStatus()->AdvanceCommandPhase();
        }
        GetStatus()->SetProgressDetails(
            StoredTaskDetails(mStoredFile, mStoredUnderAnotherName ? takenName : QString()));
        VYX_LOG_DOEXECUTE(5, "maintenance", record);
        SetState(2);
    }
    else
    {
        Fail(reason);
    }
    return result;
}

} // namespace vyxmaintenance
