#include "vyxmaintenance/client/app/InfoWidget.h"

#include <exception>

#include <QGridLayout>
#include <QPixmap>
#include <QPushButton>

#include "clientcommon/AboutDialog.h"
#include "clientcommon/OpenDocument.h"
#include "vyxgui/Messagebox.h"
#include "vyxgui/ScopedDialog.h"
#include "vyxgui/WidgetHelpers.h"
#include "vyxstyle/BaseStyle.h"
#include "zanderlin/source/Application.h"

namespace vyxmaintenance
{

namespace
{
QPushButton* ManagementButton(const QString& text, QWidget* parent)
{
    QPushButton* button = new QPushButton(text, parent);
    button->setFixedHeight(30);
    button->setObjectName(QStringLiteral("ManagementButton"));
    return button;
}

// The executable's folder, or an empty text when the system cannot name the executable (the
// platform layer throws then, and no exception may leave a slot).
QString ExecutableFolder()
{
    try
    {
        return QString::fromStdWString(zanderlin::Application::executablePath());
    }
    catch (const std::exception&)
    {
        return QString();
    }
}

const char* const kManualPath = "docs/html/index.html";
} // namespace

InfoWidget::InfoWidget(QWidget* parent) : VyxGui::PinContainerWidget(QStringLiteral("Info"), parent)
{
    setFixedWidth(BaseStyle::ElementsWidth(5));

    QPushButton* documentation = ManagementButton(tr("DOCUMENTATION"), this);
    QPushButton* about = ManagementButton(tr("ABOUT"), this);
    connect(documentation, &QPushButton::clicked, this, &InfoWidget::SlotShowDocumentation);
    connect(about, &QPushButton::clicked, this, &InfoWidget::SlotShowAbout);

    mpContent = new QWidget(this);
    QGridLayout* grid = new QGridLayout(mpContent);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(BaseStyle::Metric(BaseStyle::MetricElementSpacing));
    grid->setSizeConstraint(QLayout::SetMaximumSize);
    grid->addWidget(documentation, 0, 0);
    grid->addWidget(about, 1, 0);
    AddWidget(mpContent);

    // The content starts shown while the button starts unchecked, so the first click shows
    // what is shown already.
    mpFoldButton->setChecked(false);
    connect(this, &PinContainerWidget::SignalFold, this, &InfoWidget::SlotFoldClicked);

    VyxGui::SetClickFocusForChildren(this);
}

void InfoWidget::SlotFoldClicked(bool value)
{
    if (mpContent != nullptr)
    {
        mpContent->setVisible(value);
    }
}

void InfoWidget::SlotShowDocumentation()
{
    const QString folder = ExecutableFolder();
    if (folder.isEmpty())
    {
        VyxGui::Messagebox::critical(
            this, tr("Manual"),
            tr("Could not open ") + QLatin1String(kManualPath) + QStringLiteral(".\n") +
                tr("For this type of manual doesn't exist a default program or it could not be started."),
            VyxGui::Messagebox::Ok, 0, 0, VyxGui::Messagebox::NoOption);
        return;
    }
    clientcommon::OpenDocument(this, folder + QLatin1String(kManualPath));
}

void InfoWidget::SlotShowAbout()
{
    // On the heap: the panel may go while the box runs and takes the box with it.
    VyxGui::ScopedDialog<clientcommon::AboutDialog> about(
        this, tr("Maintenance Tool"), QString(), QPixmap(QStringLiteral(":VYX_Logo.png")),
        QPixmap(QStringLiteral(":About.png")), 0x1000110, QString(), ExecutableFolder());
    about->exec();
}

} // namespace vyxmaintenance
