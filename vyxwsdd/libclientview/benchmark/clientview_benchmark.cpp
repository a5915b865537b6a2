// How long the GUI thread spends on the server list with the list shown as the program shows it
// (the panel over the controller's model, sorted by URL, grouping on): 10,000 maintenance servers
// added in shuffled order, the event loop taking a turn after every 100 as after a burst of queued
// notices; then single changes, removals and additions, each followed by the event loop's turn;
// then grouping switched off and on. Runs on the offscreen platform unless another is chosen.
// "clientview_benchmark nopaint" keeps the panel from painting, which leaves the list's own work.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <random>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>

#include "vyxwsdd/libclientmodel/ConnectionModel.h"
#include "vyxwsdd/libclientview/ConnectionController.h"
#include "vyxwsdd/libclientview/WsddConnectionWidget.h"

namespace
{
const int Count = 10000;
const int Burst = 100;
const int Steps = 200;

VyxWsdd::WebServiceInfoPtr Server(int i, const char* version)
{
    const std::string n = std::to_string(i);
    const std::list<std::string> types = {"service_name__MAINTENANCE", "status_name__free",
                                          "description_name__Server" + n, "software_name__maintenanced",
                                          std::string("software_version__") + version};
    const std::string url =
        "http://10." + std::to_string(i / 250) + "." + std::to_string(i % 250) + ".7:8080";
    return VyxWsdd::WebServiceInfoPtr(
        new VyxWsdd::WebServiceInfo(("urn:uuid:" + n).c_str(), types, url.c_str()));
}

struct StepFigures
{
    double meanMs = 0;
    double maxMs = 0;
};

template <typename Step> StepFigures Measure(int count, Step step)
{
    StepFigures figures;
    QElapsedTimer timer;
    for (int i = 0; i < count; ++i)
    {
        timer.start();
        step(i);
        QCoreApplication::processEvents();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        figures.meanMs += ms / count;
        figures.maxMs = std::max(figures.maxMs, ms);
    }
    return figures;
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);

    VyxWsdd::ConnectionModel* model = VyxWsdd::ConnectionController::GetInstance()->GetModel();
    model->SetSupportedServiceTypes({VyxWsdd::WebServiceInfo::MAINTENANCE});
    model->SetShownServiceTypes({VyxWsdd::WebServiceInfo::MAINTENANCE});
    model->SetGrouping(true);
    VyxWsdd::WsddConnectionWidget panel(QStringList(), QStringLiteral("Servers"), nullptr,
                                        QStringLiteral("MACHINE"), QStringLiteral("MaintenanceClient"));
    panel.SetModel(model, QAbstractItemView::SingleSelection, true);
    panel.resize(270, 800);
    const bool paint = argc < 2 || std::string(argv[1]) != "nopaint";
    panel.setUpdatesEnabled(paint);
    panel.show();
    QCoreApplication::processEvents();

    std::vector<int> order(Count);
    for (int i = 0; i < Count; ++i)
    {
        order[i] = i;
    }
    std::mt19937 random(16);
    std::shuffle(order.begin(), order.end(), random);

    QElapsedTimer fill;
    fill.start();
    const StepFigures added = Measure(Count / Burst,
                                      [&](int burst)
                                      {
                                          for (int i = burst * Burst; i < (burst + 1) * Burst; ++i)
                                          {
                                              model->AddSorted(Server(order[i], "1.0.0"));
                                          }
                                      });
    const qint64 fillMs = fill.elapsed();

    const StepFigures changed =
        Measure(Steps, [&](int i) { model->Changed(Server(order[i], "1.0.0"), Server(order[i], "1.0.1")); });
    const StepFigures removed = Measure(Steps, [&](int i) { model->Remove(Server(order[i], "1.0.1")); });
    const StepFigures readded = Measure(Steps, [&](int i) { model->AddSorted(Server(order[i], "1.0.2")); });

    QCheckBox* grouping = nullptr;
    for (QCheckBox* box : panel.findChildren<QCheckBox*>())
    {
        grouping = box->text() == QLatin1String("Grouping") ? box : grouping;
    }
    const StepFigures regrouped = Measure(2, [&](int) { grouping->toggle(); });

    std::printf("%s\n", paint ? "panel painted" : "panel not painted");
    std::printf("fill:     %d servers in %lld ms (%.1f ms per burst of %d, longest %.1f ms)\n", Count,
                static_cast<long long>(fillMs), added.meanMs, Burst, added.maxMs);
    std::printf("change:   %.3f ms each, longest %.3f ms (%d changes at %d servers)\n", changed.meanMs,
                changed.maxMs, Steps, Count);
    std::printf("removal:  %.3f ms each, longest %.3f ms\n", removed.meanMs, removed.maxMs);
    std::printf("addition: %.3f ms each, longest %.3f ms\n", readded.meanMs, readded.maxMs);
    std::printf("grouping: %.1f ms per switch\n", regrouped.meanMs);
    return model->rowCount() == Count ? 0 : 1;
}
