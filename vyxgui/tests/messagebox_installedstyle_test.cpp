// The message box under the style the program installs. Installing it sets the application's
// style sheet, so this runs in a process of its own.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "vyxgui/Messagebox.h"
#include "vyxstyle/OstrelStyle.h"

using VyxGui::Messagebox;

namespace
{
// Expected height of a button and of the check box and button bands; the gap between those two
// bands is also 22 pixels.
const int kElementHeight = 22;
const int kDialogButtonWidth = 128;

class InstalledStyle : public testing::Test
{
protected:
    // Runs once before the first test of the suite, so both tests share one style object, which
    // the application owns from here on.
    static void SetUpTestSuite() { QApplication::setStyle(new OstrelStyle); }
};

QLabel* TextLabel(const QWidget& box)
{
    return box.findChild<QLabel*>(QStringLiteral("vyx_msgbox_label"));
}
} // namespace

TEST_F(InstalledStyle, OneButtonBoxIsAtLeast365WideAndAsHighAsItsBands)
{
    Messagebox box(QStringLiteral("Title"), QStringLiteral("Short."), Messagebox::NoIcon, Messagebox::Ok, 0,
                   0, nullptr, Qt::MSWindowsFixedSizeDialogHint, Messagebox::NoOption);
    // 8 + 128 + 8 gives 144, well under 365, so the width checked below comes from the minimum and
    // not from the button row.
    EXPECT_EQ(QSize(8 + kDialogButtonWidth + 8, kElementHeight), box.CalculateButtonFrameSize());
    EXPECT_EQ(QSize(0, 0), box.CalculateCheckBoxFrameSize());

    const QSize label = box.CalculateLabelFrameSize();
    EXPECT_EQ(TextLabel(box)->sizeHint().width() + 8 + 8, label.width());
    EXPECT_EQ(QSize(365, kElementHeight + label.height() + 25), box.sizeHint());

    const QList<QPushButton*> buttons = box.findChildren<QPushButton*>();
    ASSERT_EQ(1, buttons.size());
    // Equal minimum and maximum sizes pin the button, so a layout cannot stretch it.
    EXPECT_EQ(QSize(kDialogButtonWidth, kElementHeight), buttons[0]->minimumSize());
    EXPECT_EQ(QSize(kDialogButtonWidth, kElementHeight), buttons[0]->maximumSize());
}

TEST_F(InstalledStyle, ThreeButtonsWithCheckBoxAndIcon)
{
    Messagebox box(QStringLiteral("Title"), QStringLiteral("Short."), Messagebox::Warning, Messagebox::Yes,
                   Messagebox::No, Messagebox::Cancel, nullptr, Qt::MSWindowsFixedSizeDialogHint,
                   Messagebox::HideOption);
    // Three buttons have two 4 pixel gaps between them: 8 + 384 + 8 + 8 = 408. That exceeds 365,
    // so the button row now sets the width of the box.
    EXPECT_EQ(8 + 3 * kDialogButtonWidth + 2 * 4 + 8, box.CalculateButtonFrameSize().width());
    EXPECT_EQ(408, box.sizeHint().width());

    const QPixmap icon = box.iconPixmap();
    ASSERT_GT(icon.width(), 0);
    const QSize label = box.CalculateLabelFrameSize();
    // An icon adds its own width and a 4 pixel gap to the label band, and the taller of text and
    // icon sets the height.
    EXPECT_EQ(TextLabel(box)->sizeHint().width() + 8 + 8 + 4 + icon.width(), label.width());
    EXPECT_EQ(qMax(TextLabel(box)->sizeHint().height(), icon.height()), label.height());

    QCheckBox* check = box.findChild<QCheckBox*>();
    ASSERT_NE(nullptr, check);
    QLabel* checkText = nullptr;
    // The caption is a label of its own beside the check box, so it is found by its text among the
    // children of their common parent.
    for (QLabel* l : check->parentWidget()->findChildren<QLabel*>())
    {
        if (l->text() == QStringLiteral("Don't show this message again!"))
        {
            checkText = l;
        }
    }
    ASSERT_NE(nullptr, checkText);
    EXPECT_EQ(QSize(8 + 8 + check->sizeHint().width() + 4 + checkText->sizeHint().width(), 30),
              box.CalculateCheckBoxFrameSize());
    EXPECT_EQ(kElementHeight + label.height() + 30 + 25, box.sizeHint().height());

    // The bands and gaps as laid out.
    box.show();
    EXPECT_EQ(kElementHeight, check->parentWidget()->height());
    EXPECT_EQ(kElementHeight, checkText->height());
    EXPECT_EQ(kElementHeight, box.findChildren<QPushButton*>().at(0)->parentWidget()->height());
    const QRect labelBand = TextLabel(box)->parentWidget()->geometry();
    EXPECT_EQ(6, labelBand.top()) << "top gap";
    // QRect::bottom() is top + height - 1, hence the extra - 1: a band ending at 25 and the next
    // starting at 34 leave 8 free rows.
    EXPECT_EQ(8, check->parentWidget()->geometry().top() - labelBand.bottom() - 1) << "middle gap";
    const QWidget* buttonBand = box.findChildren<QPushButton*>().at(0)->parentWidget();
    EXPECT_EQ(kElementHeight, buttonBand->geometry().top() - check->parentWidget()->geometry().bottom() - 1);
    EXPECT_EQ(8, box.height() - buttonBand->geometry().bottom() - 1) << "bottom gap";
    box.hide();
}
