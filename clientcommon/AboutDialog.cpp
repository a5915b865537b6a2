#include "clientcommon/AboutDialog.h"

#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

#include "clientcommon/OpenDocument.h"
#include "clientcommon/VersionToStr.h"
#include "vyxgui/PushButton.h"
#include "vyxgui/WidgetHelpers.h"
#include "vyxstyle/BaseStyle.h"

namespace clientcommon
{
namespace
{
// The fixed height gives the text rows of the version grid the same height whatever they contain.
// The parent owns the label, so callers never delete it.
QLabel* GridLabel(const QString& text, QWidget* parent)
{
    QLabel* label = new QLabel(text, parent);
    label->setFixedHeight(BaseStyle::Metric(BaseStyle::MetricElementHeight));
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return label;
}
} // namespace

AboutDialog::AboutDialog(QWidget* parent, const QString& productName, const QString& headerTitle,
                         const QPixmap& logo, const QPixmap& picture, quint32 version,
                         const QString& versionText, const QString& documentFolder)
    : QDialog(parent, Qt::SplashScreen), mProductName(productName), mHeaderTitle(headerTitle), mLogo(logo),
      mPicture(picture), mVersion(version), mVersionText(versionText), mDocumentFolder(documentFolder)
{
    setWindowTitle(QStringLiteral("About ") + mProductName);

    // The right-hand column gets a widget of its own, so that the picture can stand beside the
    // whole stack of frames in the outer horizontal layout.
    QWidget* content = new QWidget(this);
    content->setObjectName(QStringLiteral("OstrelAboutWidget"));
    QVBoxLayout* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    // The order of these four calls is the order on screen from top to bottom. Margins and spacing
    // are 0 here because the frames bring their own.
    contentLayout->addWidget(GenerateHeaderFrame());
    contentLayout->addWidget(GenerateTextFrame());
    contentLayout->addWidget(GenerateCopyrightFrame());
    contentLayout->addWidget(GenerateButtonFrame());

    QHBoxLayout* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(GenerateImageFrame());
    layout->addWidget(content);

    // Both pointers are null until GenerateButtonFrame has run, so the connections must stay below
    // the calls that build the frames.
    connect(mpCloseButton, &QPushButton::clicked, this, &QDialog::close);
    connect(mpOsaButton, &QPushButton::clicked, this, &AboutDialog::SlotOpenOSA);
}

QString AboutDialog::VersionLine(quint32 version, const QString& versionText)
{
    // Both texts go in through one arg call, so a percent sign with a digit in versionText is not
    // taken for a placeholder, as it could be with two chained calls.
    QString line = QStringLiteral("%1 %2").arg(VyxCore::VersionToStr(version), versionText);
    if (line.endsWith(QLatin1Char(' ')))
    {
        line.chop(1);
    }
    return line;
}

QWidget* AboutDialog::GenerateImageFrame()
{
    QLabel* picture = new QLabel(this);
    picture->setPixmap(mPicture);
    // The label is pinned to the size of the pixmap, so the layout neither stretches nor squeezes
    // it. A null pixmap has size 0 x 0 and the picture then takes no room.
    picture->setFixedSize(mPicture.size());
    return picture;
}

QWidget* AboutDialog::GenerateHeaderFrame()
{
    QFrame* frame = new QFrame(this);
    QVBoxLayout* layout = new QVBoxLayout(frame);
    const int side = BaseStyle::Metric(BaseStyle::MetricElementWidth);
    layout->setContentsMargins(side, 0, side, 0);
    // Automatic spacing is off because the gaps between the parts differ; each is added by hand
    // with addSpacing below.
    layout->setSpacing(0);

    QLabel* logo = new QLabel(frame);
    logo->setPixmap(mLogo);
    logo->setFixedSize(mLogo.size());
    QLabel* title = new QLabel(mHeaderTitle, frame);
    title->setObjectName(QStringLiteral("LabelAboutTitle"));
    QLabel* rights = new QLabel(QStringLiteral("All rights reserved."), frame);
    rights->setObjectName(QStringLiteral("LabelAboutRights"));

    const int spacing = BaseStyle::Metric(BaseStyle::MetricLayoutSpacing);
    layout->addSpacing(BaseStyle::Metric(BaseStyle::MetricElementHeight));
    layout->addWidget(logo);
    layout->addSpacing(spacing);
    layout->addWidget(title);
    layout->addSpacing(BaseStyle::Metric(BaseStyle::MetricElementSpacing));
    layout->addWidget(rights);
    layout->addSpacing(spacing);
    layout->addWidget(VyxGui::CreateHorizontalLine(frame));
    layout->addSpacing(spacing);
    return frame;
}

// Fills a grid with names in column 0 and values in column 1. Row 0 is the headline, rows 1 to 3
// the texts, row 4 a gap and row 5 the closing line.
QWidget* AboutDialog::GenerateTextFrame()
{
    QFrame* frame = new QFrame(this);
    QGridLayout* grid = new QGridLayout(frame);
    const int side = BaseStyle::Metric(BaseStyle::MetricElementWidth);
    const int spacing = BaseStyle::Metric(BaseStyle::MetricElementSpacing);
    grid->setSpacing(spacing);
    grid->setContentsMargins(side, 0, side, 0);
    // Column 2 holds no widget of its own: its minimum width keeps the values away from the right
    // edge, while the closing line runs across it.
    grid->setColumnMinimumWidth(2, side + 2 * spacing);

    QLabel* headline = GridLabel(QStringLiteral("MODULE VERSION"), frame);
    headline->setObjectName(QStringLiteral("LabelHeadline"));
    grid->addWidget(headline, 0, 0, 1, 2, Qt::AlignLeft);

    // The toolkit line names the Qt this program really runs on and its platform.
    const QString guiVersion =
        QString::fromLatin1(qVersion()) + QLatin1Char(' ') + QGuiApplication::platformName();
    // The pairs are name and value. The gap and the line below sit at the fixed rows 4 and 5, so a
    // fourth pair would land on the gap unless those two numbers move as well.
    const QString rows[][2] = {
        {mProductName + QStringLiteral(" version"), VersionLine(mVersion, mVersionText)},
        {mProductName + QStringLiteral(" revision"), QStringLiteral("112157")},
        {QStringLiteral("GUI version"), guiVersion},
    };
    int row = 1;
    for (const auto& texts : rows)
    {
        grid->addWidget(GridLabel(texts[0], frame), row, 0, Qt::AlignLeft);
        QLabel* value = GridLabel(texts[1], frame);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(value, row, 1, Qt::AlignRight);
        ++row;
    }
    QLabel* gap = new QLabel(frame);
    gap->setMinimumHeight(BaseStyle::Metric(BaseStyle::MetricOuterMargin));
    grid->addWidget(gap, 4, 0);
    // A column span of -1 reaches to the last column of the grid, so the line also covers the
    // empty column 2.
    grid->addWidget(VyxGui::CreateHorizontalLine(frame), 5, 0, 1, -1);
    return frame;
}

QWidget* AboutDialog::GenerateCopyrightFrame()
{
    QFrame* frame = new QFrame(this);
    QVBoxLayout* layout = new QVBoxLayout(frame);
    const int side = BaseStyle::Metric(BaseStyle::MetricElementWidth);
    layout->setContentsMargins(side, BaseStyle::Metric(BaseStyle::MetricLayoutSpacing), side, 0);

    QTextEdit* text = new QTextEdit(frame);
    text->setReadOnly(true);
    text->setFrameShape(QFrame::NoFrame);
    text->setFixedHeight(164);
    QFile file(mDocumentFolder + QStringLiteral("Copyright.txt"));
    // A file that does not open is no error here: the field simply stays empty and the dialog
    // still appears.
    if (file.open(QIODevice::ReadOnly))
    {
        // Set as plain text, so anything in the file that looks like markup is shown literally.
        text->setPlainText(QString::fromUtf8(file.readAll()));
    }
    layout->addWidget(text);
    return frame;
}

QWidget* AboutDialog::GenerateButtonFrame()
{
    QWidget* frame = new QWidget(this);
    const int side = BaseStyle::Metric(BaseStyle::MetricElementWidth);
    // These margins belong to the widget, not to the layout, so the layout's own default margins
    // are added inside them.
    frame->setContentsMargins(side, BaseStyle::Metric(BaseStyle::MetricLayoutSpacing), side,
                              BaseStyle::Metric(BaseStyle::MetricOuterMargin));
    QHBoxLayout* layout = new QHBoxLayout(frame);

    mpOsaButton = new VyxGui::PushButton(tr("Open Source Acknowledgment"), frame);
    mpCloseButton = new VyxGui::PushButton(tr("Close"), frame);
    // The shared object name lets both buttons be found together; the tests look them up by it and
    // tell them apart by their text.
    for (VyxGui::PushButton* button : {mpOsaButton, mpCloseButton})
    {
        button->setFixedHeight(BaseStyle::Metric(BaseStyle::MetricTallButtonHeight));
        button->setObjectName(QStringLiteral("AboutDialogButton"));
    }
    layout->addWidget(mpOsaButton);
    // The stretch takes the spare width and so pushes the two buttons to opposite edges.
    layout->addStretch();
    layout->addWidget(mpCloseButton);
    return frame;
}

void AboutDialog::InitConnections()
{
    connect(mpCloseButton, &QPushButton::clicked, this, &QDialog::close);
    connect(mpOsaButton, &QPushButton::clicked, this, &AboutDialog::SlotOpenOSA);
}

// Whether the document exists is checked at the click, in OpenDocument, so a missing file does not
// keep the dialog from being built.
void AboutDialog::SlotOpenOSA()
{
    OpenDocument(this, mDocumentFolder + QStringLiteral("Open_Source_Acknowledgment.pdf"));
}

} // namespace clientcommon
