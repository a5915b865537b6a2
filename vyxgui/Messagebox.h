#pragma once

#include <functional>

#include <QDialog>
#include <QList>
#include <QMap>
#include <QMessageBox>
#include <QPixmap>
#include <QString>

class QCheckBox;
class QDomDocument;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace VyxCore
{
class Message;
class MessageDialogHelper;
} // namespace VyxCore

namespace VyxGui
{

// The toolkit's message dialog. Its blocking operations can skip a message the user chose not
// to see again, or answer with the button the user chose to have remembered; both lists are
// process-wide and keyed by a hash of window title plus text.
class Messagebox : public QDialog
{
    Q_OBJECT

public:
    // A button specifier is a code in the low byte plus the flags Default and Escape.
    enum ButtonCode
    {
        NoButton = 0,
        Ok = 1,
        Cancel = 2,
        Yes = 3,
        No = 4,
        Abort = 5,
        Retry = 6,
        Ignore = 7,
        YesToAll = 8,
        Save = 9,
        Overwrite = 10,
        Connect = 11,
        NoToAll = 12,
        Default = 0x100,
        Escape = 0x200
    };

    enum Icon
    {
        NoIcon = 0,
        Information = 1,
        Warning = 2,
        Critical = 3,
        Question = 4,
        WindowIcon = 5
    };

    enum Options
    {
        NoOption = 0,
        HideOption = 1,
        RememberOption = 2
    };

    // Answers a blocking box in place of its modal loop, e.g. by ticking its check box and
    // clicking a button. Returns true when it answered (exec then returns the box's result);
    // false lets the box run as usual. The check box counts only when the hook ends the box
    // (a click, accept, reject or done), as a user would.
    typedef std::function<bool(Messagebox& box)> AnswerHook;

    Messagebox(QWidget* parent, Options options);
    Messagebox(const QString& title, const QString& text, Icon icon, int button0, int button1, int button2,
               QWidget* parent, Qt::WindowFlags flags, Options options);
    Messagebox(const QString& title, const QString& text, QMessageBox::Icon icon, int button0, int button1,
               int button2, QWidget* parent, Qt::WindowFlags flags, Options options);
    ~Messagebox() override;

    // Blocking; return the clicked button's code, a remembered answer, or 1 for a suppressed
    // message.
    static int information(QWidget* parent, const QString& title, const QString& text, int button0,
                           int button1, int button2, Options options);
    static int question(QWidget* parent, const QString& title, const QString& text, int button0, int button1,
                        int button2, Options options);
    static int warning(QWidget* parent, const QString& title, const QString& text, int button0, int button1,
                       int button2, Options options);
    static int critical(QWidget* parent, const QString& title, const QString& text, int button0, int button1,
                        int button2, Options options);

    // Blocking; return the clicked button's number 0 to 2 from the left, -1 for a box closed
    // without escape button.
    static int information(QWidget* parent, const QString& title, const QString& text,
                           const QString& button0Text, const QString& button1Text, const QString& button2Text,
                           int defaultButtonNumber, int escapeButtonNumber, Options options);
    static int question(QWidget* parent, const QString& title, const QString& text,
                        const QString& button0Text, const QString& button1Text, const QString& button2Text,
                        int defaultButtonNumber, int escapeButtonNumber, Options options);
    static int warning(QWidget* parent, const QString& title, const QString& text, const QString& button0Text,
                       const QString& button1Text, const QString& button2Text, int defaultButtonNumber,
                       int escapeButtonNumber, Options options);
    static int critical(QWidget* parent, const QString& title, const QString& text,
                        const QString& button0Text, const QString& button1Text, const QString& button2Text,
                        int defaultButtonNumber, int escapeButtonNumber, Options options);

    static void about(QWidget* parent, const QString& title, const QString& text);
    static void ShowMessage(QWidget* parent, const VyxCore::Message& message);
    static void ShowMessage(QWidget* parent, const VyxCore::MessageDialogHelper& dialogMessage);
    static QPixmap standardIcon(Icon icon);

    // Installs the hook that answers blocking boxes (an empty one removes it); returns the
    // previous hook.
    static AnswerHook SetAnswerHook(AnswerHook hook);

    QString text() const;
    void setText(const QString& text);
    Qt::TextFormat textFormat() const;
    void setTextFormat(Qt::TextFormat format);
    Icon icon() const;
    void setIcon(Icon icon);
    QPixmap iconPixmap() const;
    void setIconPixmap(const QPixmap& pixmap);

    int indexOf(int code) const;
    QString buttonText(int code) const;
    void setButtonText(int code, const QString& text);

    QSize sizeHint() const override;
    QSize CalculateLabelFrameSize() const;
    QSize CalculateCheckBoxFrameSize() const;
    QSize CalculateButtonFrameSize() const;
    void CalculateSize(QSize& total, const QSize& band) const;

    // Process-wide answer lists.
    static QList<quint32>& GetHideList();
    static QMap<quint32, int>& GetAutoSelectList();
    static void SetMessageHidden(const QString& key);
    static bool IsMessageHidden(const QString& key);
    static void SetMessageAutoSelect(const QString& key, int result);
    // Sets result to the remembered answer, or to -1 when there is none.
    static bool IsMessageAutoSelect(const QString& key, int& result);

    // The answer lists as an XML file ("MESSAGES" with "HIDE" and "AUTOSELECT" elements).
    static bool CreateDomDocument(QDomDocument& doc);
    static bool CheckDirectory(const QString& fileName);
    static void SaveSettings(const QString& fileName);
    static void LoadSettings(const QString& fileName);
    static void ExtractDomDocument(const QDomDocument& doc);
    static void ResetSettings();

public slots:
    // Checks the lists first: a suppressed or remembered message is answered without showing.
    int exec() override;
    void ButtonClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

    void CheckButtons();
    void Init();

private slots:
    void SaveCheckBoxState(int result);
    void SaveRememberState(int result);

private:
    QString Key() const;
    void ApplyWordWrap();
    bool HasEscapeButton() const;

    Icon mIcon;
    int mButtonCount;
    int mButtons[3];
    int mDefaultIndex;
    int mEscapeIndex;
    Options mOptions;
    QVBoxLayout* mpMainLayout;
    QHBoxLayout* mpButtonLayout;
    QHBoxLayout* mpLabelLayout;
    QHBoxLayout* mpCheckBoxLayout;
    QFrame* mpLabelFrame;
    QFrame* mpButtonFrame;
    QFrame* mpCheckBoxFrame;
    QLabel* mpTextLabel;
    QLabel* mpIconLabel;
    QLabel* mpTopSpacer;
    QLabel* mpMiddleSpacer;
    QLabel* mpBottomSpacer;
    QLabel* mpButtonStrut;
    QLabel* mpCheckBoxSpacer;
    QLabel* mpCheckBoxText;
    QPushButton* mpButtons[3];
    QCheckBox* mpCheckBox;
};

} // namespace VyxGui
