#pragma once

#include <memory>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "vyxwsdd/libclientmodel/ClientWebServiceRepository.h"
#include "vyxwsdd/libclientmodel/ConnectionModel.h"
#include "vyxwsdd/libclientview/ConnectionController.h"
#include "vyxwsdd/libclientview/WsddConnectionView.h"
#include "vyxwsdd/libclientview/WsddConnectionWidget.h"
#include "vyxwsdd/vyxwsdd/WSDDClient.h"

namespace VyxViewTest
{

// The program's repository over the given discovery client. The controller connects to the first
// repository it meets for good, so a test program keeps one for its whole run.
class ProgramRepository
{
public:
    explicit ProgramRepository(std::unique_ptr<VyxWsdd::WSDDClient> client) : mpClient(std::move(client))
    {
        mpRepository.reset(new VyxWsdd::ClientWebServiceRepository(mpClient.get()));
        mpClient->AddObserver(mpRepository);
    }
    ~ProgramRepository()
    {
        // The listeners stop before the repository goes.
        mpRepository.reset();
        mpClient.reset();
    }

    VyxWsdd::WSDDClient& Client() const { return *mpClient; }
    VyxWsdd::ClientWebServiceRepository& Repository() const { return *mpRepository; }

private:
    std::unique_ptr<VyxWsdd::WSDDClient> mpClient;
    boost::shared_ptr<VyxWsdd::ClientWebServiceRepository> mpRepository;
};

// The server list panel as the main window sets it up: the controller's model restricted to
// maintenance services, single selection and clearing on empty space.
struct ServerListPanel
{
    explicit ServerListPanel(const QStringList& localIps)
        : panel(localIps, QStringLiteral("Servers"), nullptr, QStringLiteral("MACHINE"),
                QStringLiteral("MaintenanceClient"))
    {
        VyxWsdd::ConnectionController* controller = VyxWsdd::ConnectionController::GetInstance();
        controller->SetConfigName(QStringLiteral("MaintenanceClient"));
        model = controller->GetModel();
        model->SetSupportedServiceTypes({VyxWsdd::WebServiceInfo::MAINTENANCE});
        model->SetShownServiceTypes({VyxWsdd::WebServiceInfo::MAINTENANCE});
        model->SetGrouping(true);
        panel.SetModel(model, QAbstractItemView::SingleSelection, true);
        panel.resize(400, 600);
        panel.show();
        view = panel.findChild<VyxWsdd::WsddConnectionView*>();
    }

    template <class T> T* Child(const QString& text) const
    {
        for (T* child : panel.findChildren<T*>())
        {
            if (child->text() == text)
            {
                return child;
            }
        }
        return nullptr;
    }
    QCheckBox* Box(const char* text) const { return Child<QCheckBox>(QString::fromLatin1(text)); }
    QPushButton* Button(const char* text) const { return Child<QPushButton>(QString::fromLatin1(text)); }

    // The URLs of the rows the list shows, in order.
    QStringList Shown() const
    {
        QStringList urls;
        for (int row = 0; row < view->model()->rowCount(); ++row)
        {
            urls << view->model()->index(row, 0).data(VyxWsdd::ConnectionModel::RoleUrl).toString();
        }
        return urls;
    }

    void Click(int row, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(view->viewport(), button, {},
                          view->visualRect(view->model()->index(row, 0)).center());
    }

    VyxWsdd::WsddConnectionWidget panel;
    VyxWsdd::ConnectionModel* model = nullptr;
    VyxWsdd::WsddConnectionView* view = nullptr;
};

} // namespace VyxViewTest
