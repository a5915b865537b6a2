// Renders the painted bars and buttons under the installed style to a PNG, for a person to look
// at: a tab bar with current, hovered and disabled tabs, an application bar with left and right
// tabs and the clock, red buttons normal, pressed and focused, and progress and storage bars
// normal, warning and critical.
//
//     vyxgui_barsdemo [output.png]
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise (for example under
// xvfb-run with QT_QPA_PLATFORM=xcb).

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

#include "vyxgui/ApplicationBar.h"
#include "vyxgui/ProgressBase.h"
#include "vyxgui/RedButton.h"
#include "vyxgui/StorageProgressBar.h"
#include "vyxgui/TabBar.h"
#include "vyxstyle/BaseStyle.h"
#include "vyxstyle/OstrelStyle.h"

namespace
{

// The label has no parent yet; adding it to the grid makes it a child of the window. The minimum
// width gives the caption column the same lower limit in each row.
QLabel* Caption(const QString& text)
{
    auto* label = new QLabel(text);
    label->setMinimumWidth(BaseStyle::ElementsWidth(4));
    return label;
}

// Returns a bar without a parent, which the caller hands over by adding it to a layout. The tab
// width mode is set before the first AddTab, so that it holds for the tabs added here.
VyxGui::TabBar* MakeTabBar()
{
    auto* bar = new VyxGui::TabBar;
    bar->SetTabWidth(-1, 1); // text-sized tabs from here on
    const QIcon none;
    bar->AddTab(none, QStringLiteral("Clips"), 60, 120);
    bar->AddTab(none, QStringLiteral("Sequences"), 60, 120);
    bar->AddTab(none, QStringLiteral("Archive"), 60, 120);
    bar->AddTab(none, QStringLiteral("A rather long tab text"), 60, 120);
    // Indices start at 0, so this disables "Archive" and the next line makes "Clips" current.
    // "Sequences", at index 1, stays free for the hover.
    bar->SetTabEnabled(2, false);
    bar->SetCurrentIndex(0);
    return bar;
}

// The mouse over a tab, as the bar sees it when tracking.
void Hover(VyxGui::TabBar* bar, int x)
{
    const QPointF local(x, 10);
    // The event carries the position both relative to the bar and on the screen. No button is
    // held, so it reads as a hover and not as a drag.
    QMouseEvent move(QEvent::MouseMove, local, bar->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, which is why the event may live on
    // the stack.
    QApplication::sendEvent(bar, &move);
}

} // namespace

// Builds one window with a captioned row per kind of widget, lets events run until the clock has
// its time, then grabs the window into a PNG. Returns 1 when the picture cannot be saved.
int main(int argc, char* argv[])
{
    // The last argument 0 keeps a value that is already set. This must come before QApplication is
    // constructed, because the platform plugin is chosen there.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    QApplication::setStyle(new OstrelStyle);

    // Declared after the application, so it is destroyed first, together with the widgets that its
    // layout has made its children.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bars demo"));
    window.setObjectName(QStringLiteral("InnerWorkspaceWidget"));
    window.setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QGridLayout(&window);
    const int margin = BaseStyle::Metric(BaseStyle::MetricOuterMargin);
    const int spacing = BaseStyle::Metric(BaseStyle::MetricLayoutSpacing);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setHorizontalSpacing(spacing);
    layout->setVerticalSpacing(2 * spacing);
    // Next free grid row. Column 0 holds the captions; the last widget of each row passes row++,
    // which places it in the current row and then moves on.
    int row = 0;

    VyxGui::TabBar* tabBar = MakeTabBar();
    layout->addWidget(Caption(QStringLiteral("Tab bar: current, hovered, disabled")), row, 0);
    // Spans columns 1 to 3, the columns that the rows with three separate widgets fill one by one.
    layout->addWidget(tabBar, row++, 1, 1, 3);

    auto* appBar = new VyxGui::ApplicationBar;
    appBar->setMinimumHeight(BaseStyle::Metric(BaseStyle::MetricTallButtonHeight));
    const int tabWidth = BaseStyle::ElementsWidth(2);
    appBar->AddTab(VyxGui::ApplicationBar::TabTypeFirst, QIcon(), QStringLiteral("Servers"), tabWidth,
                   tabWidth);
    appBar->AddTab(VyxGui::ApplicationBar::TabTypeLeft, QIcon(), QStringLiteral("Workspace"), tabWidth,
                   tabWidth);
    appBar->AddTab(VyxGui::ApplicationBar::TabTypeRight, QIcon(), QStringLiteral("Help"), tabWidth, tabWidth);
    appBar->AddTab(VyxGui::ApplicationBar::TabTypeRight, QIcon(), QStringLiteral("Settings"), tabWidth,
                   tabWidth);
    appBar->SetCurrentIndex(1);
    appBar->SetTabBorderColor(3, QColor(236, 117, 0));
    appBar->SetShowClock(true);
    layout->addWidget(Caption(QStringLiteral("Application bar with clock")), row, 0);
    layout->addWidget(appBar, row++, 1, 1, 3);

    const int buttonHeight = BaseStyle::Metric(BaseStyle::MetricTallButtonHeight);
    auto* normal = new VyxGui::RedButton(QStringLiteral("&Stop"));
    auto* pressed = new VyxGui::RedButton(QStringLiteral("Pressed"));
    // Gives the pressed look without a mouse; setDown does not emit clicked.
    pressed->setDown(true);
    auto* focused = new VyxGui::RedButton(QStringLiteral("Focused"));
    for (VyxGui::RedButton* button : {normal, pressed, focused})
    {
        button->setFixedSize(BaseStyle::ElementsWidth(3), buttonHeight);
    }
    layout->addWidget(Caption(QStringLiteral("Red: normal, pressed, focused")), row, 0);
    layout->addWidget(normal, row, 1);
    layout->addWidget(pressed, row, 2);
    layout->addWidget(focused, row++, 3);

    // 50 of 200 is the 25% in the caption. The second bar gets no progress at all and stands for
    // the "n/a" case.
    auto* progress = new VyxGui::ProgressBase(VyxCore::Progress{50, 200});
    auto* noProgress = new VyxGui::ProgressBase;
    auto* disabled = new VyxGui::ProgressBase(VyxCore::Progress{2, 3});
    disabled->setEnabled(false);
    layout->addWidget(Caption(QStringLiteral("Progress: 25%, n/a, disabled")), row, 0);
    layout->addWidget(progress, row, 1);
    layout->addWidget(noProgress, row, 2);
    layout->addWidget(disabled, row++, 3);

    // The free shares pick the three states when held against 0.2 and 0.05: 400 of 1000 is 0.4,
    // above both; 100 of 1000 is 0.1, between them; 40 of 1000 is 0.04, below both.
    auto* fine = new VyxGui::StorageProgressBar(nullptr, 600, 400, 0.2, 0.05);
    // Shifting by 30 multiplies by 2^30. The LL suffix is needed because 600 * 2^30 does not fit a
    // 32-bit int.
    fine->UpdateUsedFreeBytesValues(600LL << 30, 400LL << 30, 125, 90);
    auto* warning = new VyxGui::StorageProgressBar(nullptr, 900, 100, 0.2, 0.05);
    warning->UpdateUsedFreeBytesValues(900LL << 30, 100LL << 30, 190, 21);
    auto* critical = new VyxGui::StorageProgressBar(nullptr, 960, 40, 0.2, 0.05);
    critical->UpdateUsedFreeBytesValues(960LL << 30, 40LL << 30, 203, 8);
    // The storage texts need the room of a whole row.
    const QString storageCaptions[] = {QStringLiteral("Storage: fine"), QStringLiteral("Storage: warning"),
                                       QStringLiteral("Storage: critical")};
    int caption = 0;
    // The bars must stand in the order of storageCaptions, since caption counts along with the
    // loop.
    for (VyxGui::StorageProgressBar* bar : {fine, warning, critical})
    {
        bar->setMinimumHeight(BaseStyle::Metric(BaseStyle::MetricElementHeight));
        layout->addWidget(Caption(storageCaptions[caption++]), row, 0);
        layout->addWidget(bar, row++, 1, 1, 3);
    }
    for (VyxGui::ProgressBase* bar : {progress, noProgress, disabled})
    {
        bar->setMinimumSize(BaseStyle::ElementsWidth(6), BaseStyle::Metric(BaseStyle::MetricElementHeight));
    }
    // row is now the first unused row. Its stretch takes the spare height, so the rows above stay
    // together at the top.
    layout->setRowStretch(row, 1);

    window.resize(BaseStyle::ElementsWidth(24), 320);
    window.show();
    window.activateWindow();
    // Handles the pending show and activation events first, so that the focus and the hover below
    // meet a window that is laid out.
    QApplication::processEvents();
    focused->setFocus(Qt::OtherFocusReason);
    // Counted from the left edge of the bar, this x lies past the first tab and the gap, 5 pixels
    // into the second.
    Hover(tabBar, tabBar->GetTabWidth(0) + tabBar->GetTabSpacing() + 5);

    // The clock shows its first time after one second.
    QElapsedTimer waited;
    waited.start();
    // Each pass handles waiting events for at most 50 ms, so timers and repaints go on during the
    // wait, as they would not in a plain sleep.
    while (waited.elapsed() < 1500)
    {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    // QApplication has already taken its own options out of argv, so argv[1] is the first argument
    // left. Without one, the path fixed at build time is used.
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(VYXGUI_BARSDEMO_PNG);
    // grab() renders the widgets themselves and needs no visible screen, so it also works on the
    // offscreen platform. save() picks the format from the file suffix and returns false for an
    // unknown one or an unwritable path.
    if (!window.grab().save(output))
    {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(output));
        return 1;
    }
    std::printf("%s\n", qPrintable(output));
    return 0;
}
