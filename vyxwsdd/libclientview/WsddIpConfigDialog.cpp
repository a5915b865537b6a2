/*
 * Lets the user pick local addresses through check boxes and translates between them and the muted
 * list of the client settings, where unchecked means muted. The constructor makes the boxes,
 * SetConfig then unchecks the muted ones and keeps the settings, and GetConfig builds new settings
 * from the boxes. Saving only accepts the dialog; whoever runs it fetches the result and stores
 * it.
 */
#include "vyxwsdd/libclientview/WsddIpConfigDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "vyxstyle/BaseStyle.h"

namespace VyxWsdd
{

const QString WsddIpConfigDialog::TXT_DESCRIPTION =
    QStringLiteral("Select the IPs which should be used\nfor automatic detection of compatible servers:");
const QString WsddIpConfigDialog::TXT_SAVEBUTTON = QStringLiteral("Save");

WsddIpConfigDialog::WsddIpConfigDialog(const QStringList& localIps, QWidget* parent)
    : IConfigDialog(parent, Qt::WindowFlags())
{
    const int elementHeight = BaseStyle::Metric(BaseStyle::MetricElementHeight);

    QPushButton* saveButton = new QPushButton(TXT_SAVEBUTTON, this);
    saveButton->setFixedSize(BaseStyle::ElementsWidth(3), elementHeight);
    connect(saveButton, &QPushButton::clicked, this, &WsddIpConfigDialog::SlotOnSaveClicked);
    QWidget* buttonBar = new QWidget(this);
    QHBoxLayout* buttonLayout = new QHBoxLayout(buttonBar);
    buttonLayout->setAlignment(Qt::AlignRight);
    buttonLayout->addWidget(saveButton);

    QLabel* description = new QLabel(TXT_DESCRIPTION, this);

    QWidget* addressArea = new QWidget(this);
    addressArea->setStyleSheet(QStringLiteral("background-color:#555;"));
    addressArea->setMinimumHeight(200);
    QVBoxLayout* addressLayout = new QVBoxLayout(addressArea);
    // The box text is the address itself and serves as the key in both directions, so it must stay
    // the bare address without decoration. The list only refers to the boxes; the address area
    // owns them.
    for (const QString& ip : localIps)
    {
        QCheckBox* box = new QCheckBox(ip, addressArea);
        box->setChecked(true);
        box->setFixedHeight(elementHeight);
        mCheckBoxes.append(box);
        addressLayout->addWidget(box);
    }
    // The stretch takes up the spare height, so a few boxes stay together at the top.
    addressLayout->addStretch(1);

    QVBoxLayout* layout = NewDialogLayout();
    layout->addWidget(description);
    layout->addWidget(addressArea);
    layout->addWidget(buttonBar);
}

WsddIpConfigDialog::~WsddIpConfigDialog() = default;

void WsddIpConfigDialog::SetConfig(VyxConfig::ConfigWsddClientPtr config)
{
    if (!config)
    {
        return;
    }
    // The pointer is kept, not a copy, so GetConfig starts from the state this object has at that
    // time.
    mpConfig = config;
    for (const std::string& muted : config->GetMutedLocalIps())
    {
        // Exact match: 10.0.0.1 must not mute 10.0.0.12 behind the user's back.
        const QString ip = QString::fromLatin1(muted.c_str());
        // Boxes are only ever unchecked here, which relies on the checked state the constructor
        // gave them. A muted address without a box is passed over.
        for (QCheckBox* box : mCheckBoxes)
        {
            if (box->text() == ip)
            {
                box->setChecked(false);
            }
        }
    }
}

VyxConfig::ConfigWsddClientPtr WsddIpConfigDialog::GetConfig() const
{
    if (!mpConfig)
    {
        // Without settings there is no name to save them under.
        return VyxConfig::ConfigWsddClientPtr();
    }
    // Works on a copy, so the settings handed in stay unchanged and repeated calls start from the
    // same base.
    auto config = std::make_shared<VyxConfig::ConfigWsddClient>(*mpConfig);
    config->ClearMutedLocalIpList();
    for (const QCheckBox* box : mCheckBoxes)
    {
        if (!box->isChecked())
        {
            config->AddMutedLocalIpEntry(std::make_shared<VyxConfig::ConfigWsddClientEntry>(
                box->text() + QStringLiteral(":0"),
                QLatin1String(VyxConfig::ConfigWsddClientEntry::TYPE_MACHINE), QString()));
        }
    }
    return config;
}

void WsddIpConfigDialog::SlotOnSaveClicked()
{
    // Ends the modal loop with the accepted result, the only one on which handleDialog asks for
    // the settings.
    accept();
}

} // namespace VyxWsdd
