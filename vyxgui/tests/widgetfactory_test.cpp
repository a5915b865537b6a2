/*
 * Checks the widgets, layouts and file dialogs that WidgetFactory builds: their sizes, parents,
 * text and roles, and what a dialog returns. Widgets made for a layout belong to that layout's
 * host widget, while those made with a null layout have no parent and are held in a unique_ptr.
 * The dialog tests construct a ModalAnswer first, because FileDialog blocks until its dialog
 * closes and the handler has to act on it meanwhile. Accepted dialogs also write to the static
 * mLastDirectoryByTitle, which outlives a single test, so the dialog tests use different titles.
 */
#include <functional>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "testsupport/TestEnvironment.h"
#include "vyxgui/CheckBoxLabel.h"
#include "vyxgui/FileDirChooser.h"
#include "vyxgui/WidgetFactory.h"
#include "vyxgui/tests/Deletion.h"
#include "vyxgui/tests/ModalAnswer.h"
#include "vyxgui/tests/QStringPrinter.h"

using VyxGui::WidgetFactory;
using VyxGuiTest::ModalAnswer;

namespace
{
// Equal lower and upper bounds are what setFixedWidth leaves behind, so this can be checked before
// any layout has run, when width() is not settled yet.
bool HasFixedWidth(const QWidget& widget, int width)
{
    return widget.minimumWidth() == width && widget.maximumWidth() == width;
}

bool HasFixedHeight(const QWidget& widget, int height)
{
    return widget.minimumHeight() == height && widget.maximumHeight() == height;
}

struct ButtonWidthCase
{
    int width;
    int fixedWidth; // 0: natural
};

class ButtonWidths : public testing::TestWithParam<ButtonWidthCase>
{
};
} // namespace

// Both button kinds pass through the same checks by way of QAbstractButton. The cases are 0 for
// the standard 93, 120 for exactly 120, and -1 for a width without an upper limit that follows the
// size hint.
TEST_P(ButtonWidths, ZeroIsTheStandardWidthAndNegativeTheNaturalOne)
{
    QWidget host;
    QHBoxLayout* layout = WidgetFactory::CreateHorizontalLayout(&host);
    const QList<QAbstractButton*> buttons = {
        WidgetFactory::CreateButton(layout, QStringLiteral("Apply"), GetParam().width, QStringLiteral("tip")),
        WidgetFactory::CreateToolButton(layout, QStringLiteral("Apply"), GetParam().width,
                                        QStringLiteral("tip"))};
    // Takes up the spare width of the row; otherwise a button of free width could be stretched
    // past its size hint, and the last check would fail.
    layout->addStretch();
    // Showing the host runs the layout, which gives width() and height() their final values.
    host.show();
    for (QAbstractButton* button : buttons)
    {
        ASSERT_NE(nullptr, button);
        EXPECT_EQ(&host, button->parentWidget());
        EXPECT_EQ(QStringLiteral("Apply"), button->text());
        EXPECT_EQ(QStringLiteral("tip"), button->toolTip());
        EXPECT_EQ(15, button->height());
        EXPECT_TRUE(HasFixedHeight(*button, 15));
        if (GetParam().fixedWidth > 0)
        {
            EXPECT_TRUE(HasFixedWidth(*button, GetParam().fixedWidth)) << button->metaObject()->className();
            EXPECT_EQ(GetParam().fixedWidth, button->width());
        }
        else
        {
            EXPECT_EQ(QWIDGETSIZE_MAX, button->maximumWidth());
            EXPECT_EQ(button->sizeHint().width(), button->width());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, ButtonWidths,
                         testing::Values(ButtonWidthCase{0, 93}, ButtonWidthCase{120, 120},
                                         ButtonWidthCase{-1, 0}));

namespace
{
using Creator = std::function<QWidget*(QLayout*, int width)>;

// Brings factory methods with different parameter lists to one signature, so that one test body
// covers them.
struct CreatorCase
{
    // Becomes part of the test name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    Creator create;
};

class FixedWidthWhenPositive : public testing::TestWithParam<CreatorCase>
{
};
} // namespace

// Calls the same creator twice, with width 50 and width 0. The first must give a fixed 50, the
// second no upper limit, and both are 15 high. The host is never shown, as the bounds are set
// without a layout pass.
TEST_P(FixedWidthWhenPositive, FifteenHighInTheLayoutsWidget)
{
    QWidget host;
    QVBoxLayout* layout = WidgetFactory::CreateVerticalLayout(&host);
    QWidget* fixed = GetParam().create(layout, 50);
    QWidget* free = GetParam().create(layout, 0);
    ASSERT_NE(nullptr, fixed);
    ASSERT_NE(nullptr, free);
    EXPECT_EQ(2, layout->count());
    EXPECT_EQ(&host, fixed->parentWidget());
    EXPECT_TRUE(HasFixedWidth(*fixed, 50));
    EXPECT_EQ(QWIDGETSIZE_MAX, free->maximumWidth());
    EXPECT_TRUE(HasFixedHeight(*fixed, 15));
    EXPECT_TRUE(HasFixedHeight(*free, 15));
}

INSTANTIATE_TEST_SUITE_P(
    Creators, FixedWidthWhenPositive,
    testing::Values(
        CreatorCase{"Label",
                    [](QLayout* l, int w) { return WidgetFactory::CreateLabel(l, QStringLiteral("a"), w); }},
        CreatorCase{"InteractiveLabel", [](QLayout* l, int w)
                    { return WidgetFactory::CreateInteractiveLabel(l, QStringLiteral("a"), w); }},
        CreatorCase{"CaptionLabel", [](QLayout* l, int w)
                    { return WidgetFactory::CreateCaptionLabel(l, QStringLiteral("a"), false, w); }},
        CreatorCase{"CheckBoxLabel", [](QLayout* l, int w)
                    { return WidgetFactory::CreateCheckBoxLabel(l, QStringLiteral("a"), w); }},
        CreatorCase{"LineEdit", [](QLayout* l, int w) { return WidgetFactory::CreateLineEdit(l, w); }},
        CreatorCase{"ComboBox", [](QLayout* l, int w) { return WidgetFactory::CreateComboBox(l, w); }},
        CreatorCase{"SpinBox", [](QLayout* l, int w) { return WidgetFactory::CreateSpinBox(l, w); }},
        CreatorCase{"RadioButton", [](QLayout* l, int w)
                    { return WidgetFactory::CreateRadioButton(l, QStringLiteral("a"), {}, w); }},
        CreatorCase{"Slider", [](QLayout* l, int w) { return WidgetFactory::CreateSlider(l, w); }}),
    [](const testing::TestParamInfo<CreatorCase>& info) { return std::string(info.param.name); });

// The null layout leaves the label without a parent, so the test owns it. With the last argument
// true the height stays free for wrapped lines, whereas the labels made without it in
// FixedWidthWhenPositive are fixed at 15.
TEST(WidgetFactory, LabelsWrapTakeNoFocusAndMayHaveAFreeHeight)
{
    std::unique_ptr<QLabel> label(WidgetFactory::CreateLabel(nullptr, QStringLiteral("Text"), 0, true));
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(nullptr, label->parent());
    EXPECT_TRUE(label->wordWrap());
    EXPECT_EQ(Qt::NoFocus, label->focusPolicy());
    EXPECT_EQ(Qt::AlignLeft | Qt::AlignTop, label->alignment());
    EXPECT_EQ(QWIDGETSIZE_MAX, label->maximumHeight());

    std::unique_ptr<QLabel> caption(
        WidgetFactory::CreateCaptionLabel(nullptr, QStringLiteral("Caption"), true));
    EXPECT_EQ(QPalette::HighlightedText, caption->foregroundRole());
    EXPECT_EQ(QMargins(6, 3, 6, 0), caption->contentsMargins());

    std::unique_ptr<QLabel> link(
        WidgetFactory::CreateInteractiveLabel(nullptr, QStringLiteral("<a href=x>x</a>")));
    EXPECT_EQ(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard,
              link->textInteractionFlags());
}

TEST(WidgetFactory, ABlankCheckBoxIsAFixedSquare)
{
    // The text is only spaces and a tab, so whitespace alone counts as blank and must not widen
    // the box.
    std::unique_ptr<QCheckBox> blank(
        WidgetFactory::CreateCheckBox(nullptr, QStringLiteral("  \t "), QString()));
    EXPECT_EQ(QSize(15, 15), blank->minimumSize());
    EXPECT_EQ(QSize(15, 15), blank->maximumSize());
    EXPECT_EQ(QSizePolicy::Fixed, blank->sizePolicy().horizontalPolicy());
    EXPECT_EQ(QSizePolicy::Fixed, blank->sizePolicy().verticalPolicy());

    std::unique_ptr<QCheckBox> named(
        WidgetFactory::CreateCheckBox(nullptr, QStringLiteral("Loop"), QString()));
    EXPECT_EQ(QWIDGETSIZE_MAX, named->maximumWidth());
    EXPECT_EQ(QSizePolicy::Expanding, named->sizePolicy().horizontalPolicy());
    EXPECT_EQ(QSizePolicy::Fixed, named->sizePolicy().verticalPolicy());
}

// The label carries the text and the box stays empty. The label has to exist first, because it is
// passed to CreateCheckBox, which links the two. The 40 replaces the 15 that a blank box has
// otherwise.
TEST(WidgetFactory, ACheckBoxForALabelIsToggledByIt)
{
    QWidget host;
    QHBoxLayout* layout = WidgetFactory::CreateHorizontalLayout(&host);
    VyxGui::CustomWidgets::CheckBoxLabel* label =
        WidgetFactory::CreateCheckBoxLabel(layout, QStringLiteral("Loop playback"));
    QCheckBox* box = WidgetFactory::CreateCheckBox(layout, label, 40);
    EXPECT_TRUE(HasFixedWidth(*box, 40));
    EXPECT_TRUE(box->text().isEmpty());
    // Gives the label its geometry; mouseClick without a position aims at the widget's centre.
    host.show();
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(box->isChecked());

    // a negative width leaves the square as it is
    std::unique_ptr<QCheckBox> square(WidgetFactory::CreateCheckBox(nullptr, nullptr, -5));
    // A null layout and a null label are both accepted here, and -5 ends up as 15, not as a bound
    // of its own.
    EXPECT_TRUE(HasFixedWidth(*square, 15));
}

// A box layout has no cells, so the frame for it is built but not added, and the caller gets the
// inner layout of a frame without a parent. The grid call places its frame, and
// CreateLayoutedFrameInsideBoxLayout adds one to the box.
TEST(WidgetFactory, AGridFrameGoesOnlyIntoAGridUnlessAppended)
{
    QWidget host;
    QVBoxLayout* box = new QVBoxLayout(&host);
    QBoxLayout* inner =
        WidgetFactory::CreateLayoutedFrameInsideGridLayout(box, Qt::Horizontal, 0, 0, 1, 1, false, false);
    ASSERT_NE(nullptr, inner);
    // No layout took the frame, so the test has to delete it; the inner layout goes with it.
    std::unique_ptr<QWidget> orphan(inner->parentWidget());
    EXPECT_EQ(0, box->count());
    EXPECT_EQ(nullptr, orphan->parent());
    EXPECT_EQ(QBoxLayout::LeftToRight, inner->direction());

    QWidget gridHost;
    QGridLayout* grid = new QGridLayout(&gridHost);
    QBoxLayout* placed =
        WidgetFactory::CreateLayoutedFrameInsideGridLayout(grid, Qt::Vertical, 1, 2, 1, 2, true, false);
    QWidget* frame = placed->parentWidget();
    EXPECT_EQ(QBoxLayout::TopToBottom, placed->direction());
    // The start values differ from the expected ones, so the checks pass only if getItemPosition
    // has filled them in.
    int row = -1, column = -1, rowSpan = -1, columnSpan = -1;
    grid->getItemPosition(grid->indexOf(frame), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(1, row);
    EXPECT_EQ(2, column);
    EXPECT_EQ(2, columnSpan);
    EXPECT_EQ(QMargins(6, 0, 6, 0), frame->contentsMargins());
    EXPECT_EQ(QWIDGETSIZE_MAX, frame->maximumHeight()); // vertical frames keep a free height
    EXPECT_EQ(3, placed->spacing());
    EXPECT_EQ(QMargins(0, 0, 0, 0), placed->contentsMargins());

    QBoxLayout* appended =
        WidgetFactory::CreateLayoutedFrameInsideBoxLayout(box, Qt::Horizontal, false, false);
    EXPECT_EQ(1, box->count());
    EXPECT_EQ(&host, appended->parentWidget()->parentWidget());
    EXPECT_TRUE(HasFixedHeight(*appended->parentWidget(), 15));
    EXPECT_TRUE(appended->parentWidget()->autoFillBackground());
    EXPECT_EQ(QPalette::Base, appended->parentWidget()->backgroundRole());
}

// The button sits at row 0, column 0, the text beside it at (0, 1) and the description below the
// text at (1, 1). Only the button is returned, so the grid is reached through the button's parent.
TEST(WidgetFactory, RadioButtonWithLabelsStacksTextAndDescription)
{
    QWidget host;
    QVBoxLayout* layout = WidgetFactory::CreateVerticalLayout(&host);
    QRadioButton* button = WidgetFactory::CreateRadioButtonWidgetWithLabels(layout, QStringLiteral("Fast"),
                                                                            QStringLiteral("Less detail"));
    ASSERT_NE(nullptr, button);
    QGridLayout* grid = qobject_cast<QGridLayout*>(button->parentWidget()->layout());
    ASSERT_NE(nullptr, grid);
    EXPECT_EQ(button, grid->itemAtPosition(0, 0)->widget());
    EXPECT_EQ(QStringLiteral("Fast"), qobject_cast<QLabel*>(grid->itemAtPosition(0, 1)->widget())->text());
    EXPECT_EQ(QStringLiteral("Less detail"),
              qobject_cast<QLabel*>(grid->itemAtPosition(1, 1)->widget())->text());
    // The stretch gives the spare width to the text column and keeps the button column narrow.
    EXPECT_EQ(100, grid->columnStretch(1));
    EXPECT_TRUE(button->text().isEmpty());
}

TEST(WidgetFactory, FileDirChooserTakesItsCaptionMargins)
{
    std::unique_ptr<VyxGui::CustomWidgets::FileDirChooser> chooser(WidgetFactory::CreateFileDirChooser(
        nullptr, QFileDialog::Directory, QStringLiteral("Folder"), true, 120));
    EXPECT_EQ(QMargins(6, 3, 6, 0), chooser->contentsMargins());
}

namespace
{
// Types name into the file dialog's edit in the folder and accepts, or cancels.
ModalAnswer ChooseInDialog(const QString& folder, const QString& name, QString* title = nullptr)
{
    // Folder and name are captured by value, since the handler runs after this function has
    // returned. The title pointer is used then too, so the string must outlive the dialog.
    return ModalAnswer(
        [folder, name, title](QWidget* modal)
        {
            QFileDialog* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(nullptr, dialog);
            if (title)
            {
                *title = dialog->windowTitle();
            }
            // An empty name stands for cancel; CancelAnswersEmptyAndEmptiesTheList relies on it.
            if (name.isEmpty())
            {
                dialog->reject();
                return;
            }
            dialog->selectFile(QDir(folder).filePath(name));
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides it, yet validates the choice
        });
}

class FileDialogTest : public testing::Test
{
protected:
    QString Folder() const { return QString::fromStdString(mFolder.Path()); }
    VyxTest::TemporaryFolder mFolder;
};
} // namespace

// The suffix comparison ignores case, so REPORT.XML stays as it is. Another extension does not
// count: report.txt becomes report.txt.xml.
TEST_F(FileDialogTest, AppendsTheSuffixUnlessThePathEndsInIt)
{
    const QString folder = Folder();
    struct
    {
        const char* chosen;
        const char* result;
    } cases[] = {{"report", "report.xml"}, {"REPORT.XML", "REPORT.XML"}, {"report.txt", "report.txt.xml"}};
    for (const auto& c : cases)
    {
        QString title;
        ModalAnswer answer = ChooseInDialog(folder, QString::fromLatin1(c.chosen), &title);
        QStringList paths;
        const QString result = WidgetFactory::FileDialog(
            QStringLiteral("Export report"), QFileDialog::AnyFile, folder, QStringLiteral("XML (*.xml)"),
            QStringLiteral(".xml"), QStringLiteral("Export"), &paths);
        EXPECT_TRUE(answer.Answered());
        EXPECT_EQ(QStringLiteral("Export report"), title);
        EXPECT_EQ(QDir(folder).filePath(QString::fromLatin1(c.result)), result);
        EXPECT_EQ(QStringList{result}, paths);
    }
    // The folder is remembered under the dialog title once a choice is accepted.
    EXPECT_EQ(QDir(folder).absolutePath(),
              WidgetFactory::mLastDirectoryByTitle.value(QStringLiteral("Export report")));
}

TEST_F(FileDialogTest, CancelAnswersEmptyAndEmptiesTheList)
{
    ModalAnswer answer = ChooseInDialog(Folder(), QString());
    // A leftover entry shows that FileDialog empties the list itself.
    QStringList paths = {QStringLiteral("stale")};
    const QWidget parent;
    // The .xml suffix must not be appended to a cancelled choice, or the result would be a bare
    // suffix.
    EXPECT_EQ(QString(),
              WidgetFactory::FileDialog(&parent, QStringLiteral("Cancelled"), QFileDialog::AnyFile, Folder(),
                                        QString(), QStringLiteral(".xml"), QString(), &paths));
    EXPECT_TRUE(answer.Answered());
    EXPECT_TRUE(paths.isEmpty());
    EXPECT_FALSE(WidgetFactory::mLastDirectoryByTitle.contains(QStringLiteral("Cancelled")));
}

TEST_F(FileDialogTest, AcceptButtonDefaultsToOpenAndOverwritesAreConfirmed)
{
    QString label;
    bool confirms = false;
    // Capturing by reference works because the handler runs inside the FileDialog call below,
    // while these locals live. FileDialog returns only a path, so the dialog's label and options
    // have to be read in here.
    ModalAnswer answer(
        [&](QWidget* modal)
        {
            QFileDialog* dialog = qobject_cast<QFileDialog*>(modal);
            label = dialog->labelText(QFileDialog::Accept);
            confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            dialog->reject();
        });
    WidgetFactory::FileDialog(QStringLiteral("Open"), QFileDialog::ExistingFile, Folder(), QString(),
                              QString(), QString());
    EXPECT_EQ(QStringLiteral("Open"), label);
    EXPECT_TRUE(confirms);
}

// The dialog goes while it runs: deleted, deleted later, or with its parent. Nothing is freed
// twice and the choice counts as cancelled.
TEST_F(FileDialogTest, ADialogThatGoesWhileItRunsCountsAsCancelled)
{
    for (const VyxGuiTest::Gone gone : VyxGuiTest::kEveryDeletion)
    {
        // QPointer turns null when the handler deletes the parent, so the check below can tell
        // that case apart and the final delete then does nothing. In the other cases that delete
        // frees the parent.
        QPointer<QWidget> parent(new QWidget);
        ModalAnswer answer([gone](QWidget* modal) { VyxGuiTest::Remove(gone, modal); });
        QStringList paths = {QStringLiteral("stale")};
        EXPECT_EQ(QString(),
                  WidgetFactory::FileDialog(parent.data(), QStringLiteral("Gone"), QFileDialog::AnyFile,
                                            Folder(), QString(), QString(), QString(), &paths))
            << DeletionName(gone);
        EXPECT_TRUE(answer.Answered());
        EXPECT_TRUE(paths.isEmpty());
        EXPECT_FALSE(WidgetFactory::mLastDirectoryByTitle.contains(QStringLiteral("Gone")));
        EXPECT_EQ(gone == VyxGuiTest::Gone::ParentDeleted, parent.isNull()) << DeletionName(gone);
        delete parent;
    }
}
