/*
 * Checks an installed OstrelStyle through a live QApplication: its metrics, the style sheet and
 * palette it leaves on the application, and the pixels it draws for item texts and the drop
 * indicator. The fixture installs one style for the whole suite and keeps a raw pointer to it, so
 * the drawing tests call the style itself and not the style sheet wrapper that qApp->style()
 * returns. Qt messages go to a shared list that is emptied before each test. A QApplication must
 * exist before the suite starts.
 */
#include "vyxstyle/OstrelStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOption>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace
{

// Set before the style is installed, so a later test can tell which palette groups the style
// changed.
const QColor kShadowBefore(200, 10, 10);
// QApplication owns the style after setStyle, so no test deletes it, and it must not be used once
// another application style takes its place.
OstrelStyle* gStyle = nullptr;
QStringList gWarnings;

// While installed, this takes the place of Qt's default output, so a recorded warning is seen only
// where a test prints the list.
void RecordWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // The offscreen platform's own notice says nothing about the sheet.
    if (type != QtDebugMsg && type != QtInfoMsg && !message.contains(QLatin1String("propagateSizeHints")))
    {
        gWarnings << message;
    }
}

// The program installs the style once, before any window; so does this suite.
class OstrelStyleInstalled : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The colour goes into all colour groups before the style exists; set afterwards, it would
        // overwrite what the style did to the palette.
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Shadow, kShadowBefore);
        QApplication::setPalette(palette);
        qInstallMessageHandler(RecordWarnings);
        gStyle = new OstrelStyle;
        QApplication::setStyle(gStyle);
    }
    void SetUp() override { gWarnings.clear(); }
};

// Each call gives the same size, format and fill, so two results differ only in what was painted
// on them.
QImage Blank()
{
    QImage image(80, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

TEST_F(OstrelStyleInstalled, AnswersTheMetricTable)
{
    // Indexed by the numeric value of eMetricType, so the order of the enum is part of what is
    // checked.
    const int expected[] = {20, 2, 40, 22, 4, 32, 6, 8, 8, 8, 128, 84};
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(expected[i], BaseStyle::Metric(static_cast<BaseStyle::eMetricType>(i))) << "metric " << i;
    }
    // The neighbours of the valid range 0 to 11 must both give 0.
    EXPECT_EQ(0, BaseStyle::Metric(static_cast<BaseStyle::eMetricType>(12)));
    EXPECT_EQ(0, BaseStyle::Metric(static_cast<BaseStyle::eMetricType>(-1)));
    // The widths agree with entries 2 and 4 above, 40 per element and 4 between neighbours: 5 * 40
    // + 4 * 4 = 216 and 3 * 40 + 2 * 4 = 128.
    EXPECT_EQ(216, BaseStyle::ElementsWidth(5));
    EXPECT_EQ(128, BaseStyle::ElementsWidth(3));
    EXPECT_TRUE(BaseStyle::IsQtCssStyle());
}

TEST_F(OstrelStyleInstalled, SetsTheSheetAndTheShadowColour)
{
    QFile file(QStringLiteral(":/data/OstrelStyle/OstrelStyle.css"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(file.readAll()), qApp->styleSheet());
    // The sheet wraps the installed style.
    EXPECT_STREQ("QStyleSheetStyle", qApp->style()->metaObject()->className());

    const QPalette palette = QApplication::palette();
    EXPECT_EQ(QColor(Qt::black), palette.color(QPalette::Active, QPalette::Shadow));
    EXPECT_EQ(QColor(Qt::black), palette.color(QPalette::Inactive, QPalette::Shadow));
    EXPECT_EQ(kShadowBefore, palette.color(QPalette::Disabled, QPalette::Shadow));
}

// Builds one widget of each kind the sheet styles, polishes and paints them all: the sheet must
// parse and apply without a single warning.
TEST_F(OstrelStyleInstalled, SheetAppliesWithoutWarnings)
{
    QWidget window;
    window.setObjectName(QStringLiteral("BackgroundWidget"));
    // The layout belongs to the window and makes it the parent of each added widget, so the
    // widgets created below are freed with the window.
    auto* layout = new QVBoxLayout(&window);
    auto* defaultButton = new QPushButton(QStringLiteral("Default"));
    defaultButton->setDefault(true);
    layout->addWidget(defaultButton);
    auto* menuButton = new QToolButton;
    menuButton->setPopupMode(QToolButton::MenuButtonPopup);
    menuButton->setMenu(new QMenu(menuButton));
    layout->addWidget(menuButton);
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("one"), QStringLiteral("two")});
    layout->addWidget(combo);
    layout->addWidget(new QLineEdit(QStringLiteral("text")));
    layout->addWidget(new QSpinBox);
    layout->addWidget(new QSlider(Qt::Horizontal));
    layout->addWidget(new QCheckBox(QStringLiteral("check")));
    layout->addWidget(new QRadioButton(QStringLiteral("radio")));
    layout->addWidget(new QScrollBar(Qt::Horizontal));
    layout->addWidget(new QScrollBar(Qt::Vertical));
    auto* progress = new QProgressBar;
    progress->setValue(40);
    layout->addWidget(progress);
    auto* table = new QTableWidget(3, 2);
    table->setSortingEnabled(true);
    layout->addWidget(table);
    layout->addWidget(new QListWidget);
    for (const char* name : {"LabelHeadline", "LabelMessage", "LabelFold", "ConfigHeaderLabel",
                             "LabelPlayHeader", "ApplicationBarClockLabel", "LabelAboutRights"})
    {
        auto* label = new QLabel(QString::fromLatin1(name));
        // Id selectors match the object name when a widget is polished, so the name has to be set
        // before the window is shown.
        label->setObjectName(QString::fromLatin1(name));
        layout->addWidget(label);
    }
    for (const char* name : {"ButtonRefresh", "AboutDialogButton", "ManagementButton", "ButtonMessages",
                             "ButtonHeaderFold", "ButtonHeaderPin", "ApplicationBarLeftControl"})
    {
        auto* button = new QPushButton(QString::fromLatin1(name));
        button->setObjectName(QString::fromLatin1(name));
        button->setCheckable(true);
        layout->addWidget(button);
    }
    auto* fold = new QToolButton;
    fold->setObjectName(QStringLiteral("ToolButtonFold"));
    layout->addWidget(fold);
    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("HorizontalLine"));
    layout->addWidget(line);

    window.show();
    window.grab();
    QApplication::processEvents();
    EXPECT_TRUE(gWarnings.isEmpty()) << gWarnings.join(QLatin1Char('\n')).toStdString();
    // Silence alone would also fit a sheet that matched nothing. A table shows its grid by
    // default, so these values show that the styling reached the widgets.
    EXPECT_EQ(QSize(22, 18), fold->iconSize());
    EXPECT_FALSE(table->showGrid());
}

// The shadow copy lies exactly one pixel up and left of the text; a disabled text has none.
TEST_F(OstrelStyleInstalled, EngravesEnabledItemTexts)
{
    QPalette palette;
    // Set in all colour groups, so the disabled case below still has a red shadow colour that
    // would show if the style drew one.
    palette.setColor(QPalette::Shadow, Qt::red);
    palette.setColor(QPalette::WindowText, Qt::blue);
    QFont font;
    font.setPixelSize(20);
    const QRect rect(10, 5, 60, 30);
    const int flags = Qt::AlignLeft | Qt::AlignTop;
    const QString text = QStringLiteral("Hx");

    QImage drawn = Blank();
    {
        // The inner block ends the painter before the image is compared.
        QPainter p(&drawn);
        p.setFont(font);
        gStyle->drawItemText(&p, rect, flags, palette, true, text, QPalette::WindowText);
    }
    QImage expected = Blank();
    {
        QPainter p(&expected);
        p.setFont(font);
        p.setPen(Qt::red);
        // The shadow comes first so that the text covers it where they overlap; the reverse order
        // gives other pixels.
        p.drawText(rect.translated(-1, -1), flags, text);
        p.setPen(Qt::blue);
        p.drawText(rect, flags, text);
    }
    EXPECT_EQ(expected, drawn);

    palette.setCurrentColorGroup(QPalette::Disabled);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, Qt::darkGray);
    QImage disabled = Blank();
    {
        QPainter p(&disabled);
        p.setFont(font);
        gStyle->drawItemText(&p, rect, flags, palette, false, text, QPalette::WindowText);
    }
    QImage plain = Blank();
    {
        QPainter p(&plain);
        p.setFont(font);
        p.setPen(Qt::darkGray);
        p.drawText(rect, flags, text);
    }
    EXPECT_EQ(plain, disabled);

    QImage empty = Blank();
    {
        QPainter p(&empty);
        // An empty string must leave the image untouched even with the enabled flag set.
        gStyle->drawItemText(&p, rect, flags, palette, true, QString(), QPalette::WindowText);
    }
    EXPECT_EQ(Blank(), empty);
}

TEST_F(OstrelStyleInstalled, DisabledTextsAreNeitherEtchedNorDithered)
{
    EXPECT_EQ(0, gStyle->styleHint(QStyle::SH_EtchDisabledText));
    EXPECT_EQ(0, gStyle->styleHint(QStyle::SH_DitherDisabledText));
}

TEST_F(OstrelStyleInstalled, DropIndicatorIsATranslucentBarOnTheTopEdge)
{
    QImage image(240, 140, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QStyleOption option;
    // The bar is centred on the top edge, y = 100, and reaches three rows either way, 97 to 103.
    // Its columns follow the rectangle, 10 to 10 + 200 - 1 = 209.
    option.rect = QRect(10, 100, 200, 25);
    {
        QPainter p(&image);
        p.setPen(Qt::red); // the bar has no outline, whatever pen is set
        gStyle->drawPrimitive(QStyle::PE_IndicatorItemViewItemDrop, &option, &p);
    }
    // Half transparent white over black comes out at 127 or 128 depending on rounding, so near()
    // allows a difference of 1. It leaves out blue, which the loop at the end compares with red.
    const QRgb half = qRgb(128, 128, 128);
    auto near = [](QRgb a, QRgb b)
    { return qAbs(qRed(a) - qRed(b)) <= 1 && qAbs(qGreen(a) - qGreen(b)) <= 1; };
    // Straight edges of the bar: rows 97 to 103, columns 10 to 209 (corners are rounded).
    EXPECT_TRUE(near(half, image.pixel(100, 97)));
    EXPECT_TRUE(near(half, image.pixel(100, 103)));
    EXPECT_TRUE(near(half, image.pixel(10, 100)));
    EXPECT_TRUE(near(half, image.pixel(209, 100)));
    EXPECT_EQ(qRgb(0, 0, 0), image.pixel(100, 96));
    EXPECT_EQ(qRgb(0, 0, 0), image.pixel(100, 104));
    EXPECT_EQ(qRgb(0, 0, 0), image.pixel(9, 100));
    EXPECT_EQ(qRgb(0, 0, 0), image.pixel(210, 100));
    EXPECT_EQ(qRgb(0, 0, 0), image.pixel(100, 120)); // nothing below the bar
    for (int y = 0; y < image.height(); ++y)
    {
        for (int x = 0; x < image.width(); ++x)
        {
            // Black, white and grey have equal red and blue, so a pixel touched by the red pen
            // stands out.
            ASSERT_EQ(qRed(image.pixel(x, y)), qBlue(image.pixel(x, y))) << "outline at " << x << "," << y;
        }
    }
}
