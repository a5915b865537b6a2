#pragma once

#include <QColor>
#include <QDialog>
#include <QPixmap>
#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace VyxGui
{

// Base of page-by-page wizards: a banner naming every page, a stack of QWizardPage pages and
// Previous / Next / Cancel. Disabled pages stay in the stack and the banner but are skipped;
// Next reads the finish text on the last reachable page. The owner calls Init once after
// construction; until then the dialog has no layout and no pages.
class WizardDialog : public QDialog
{
    Q_OBJECT

public:
    WizardDialog(QWidget* parent, Qt::WindowFlags flags);
    // Deletes the buttons that never got a parent (Init not run or failed).
    ~WizardDialog() override;

    QPushButton* CreateButton(const QString& text);

    bool Init();
    bool InitFrameBanner();
    bool InitFrameButton();
    void Update();
    void UpdateFrameButton();
    void UpdateFrameBanner();
    void AddFrameBannerLabel(QString title, QColor colour, int bars);
    QLabel* NewLabelDecorationArrow(QColor colour);
    QLabel* NewLabelDecorationBars(QColor colour, int bars);
    // Refreshes buttons and banner and initialises the current page, when it is a wizard page.
    void UpdateCurrentPage();

protected:
    // Adds the pages to the page stack; false aborts Init.
    virtual bool InitWizardPages();
    // May put buttons at the left of the button row; its result is not used.
    virtual bool InitCustomButtons(QHBoxLayout& layout);
    // Told the previous, current and next page index after every button update.
    virtual void UpdateCustomButtons(int previous, int current, int next);

protected slots:
    bool ButtonNextClicked();
    bool ButtonPrevClicked();
    bool ButtonLastClicked();

private slots:
    int GetPrevIndex();
    int GetNextIndex();

protected:
    QStackedWidget* mpPageStack;
    QWidget* mpBanner;
    QWidget* mpButtonFrame;
    QPushButton* mpPrevButton;
    QPushButton* mpNextButton;
    QPushButton* mpCancelButton;
    QString mFinishText;
    // When not null, the banner shows a picture instead of the page titles.
    QPixmap mBannerPixmap;
    QColor mCurrentPageColour;
    QColor mPageColour;
    QColor mDisabledPageColour;
    QColor mBannerTextColour;
};

} // namespace VyxGui
