/*
 * Checks how message boxes correct their buttons, take keys and closing, remember or hide
 * messages, pick icons and size themselves. A blocking call needs something to answer it: an
 * Answerer acts through the answer hook in place of the modal loop, while a WhileRunning queues an
 * action that fires once the real loop runs, so either has to exist before the call. The hook, the
 * hidden and remembered messages and the override cursor are shared by the whole process, and the
 * fixture clears or checks them around each test. Boxes are examined from outside, through their
 * child widgets.
 */
#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "testsupport/LogCapture.h"
#include "vyxcore/runtime/QtLogHandler.h"
#include "vyxgui/MessageDialogHelper.h"
#include "vyxgui/Messagebox.h"
#include "vyxgui/Qt48StringHash.h"

using VyxGui::Messagebox;

namespace
{
const Qt::WindowFlags kFlags = Qt::MSWindowsFixedSizeDialogHint;

class MessageboxTest : public testing::Test
{
protected:
    // Remembered answers would otherwise make a later box with the same title and text return
    // without showing; many tests here use "t" and "x".
    void SetUp() override { Messagebox::ResetSettings(); }
    void TearDown() override
    {
        // An empty hook lets blocking boxes run their own loop again.
        Messagebox::SetAnswerHook(Messagebox::AnswerHook());
        Messagebox::ResetSettings();
        // A visible box sets an override cursor, and Qt keeps those on an application-wide stack,
        // so one left behind would carry over into the following tests.
        EXPECT_EQ(nullptr, QApplication::overrideCursor()) << "a box left its cursor behind";
    }
};

// Answers every blocking box with the action and counts the boxes that would have shown.
class Answerer
{
public:
    explicit Answerer(std::function<void(Messagebox&)> act)
    {
        // The hook that was set before is kept and put back by the destructor, so answerers may be
        // nested as long as they end in reverse order. The lambda holds this, so the object has to
        // stay where it was built.
        mPrevious = Messagebox::SetAnswerHook(
            [this, act](Messagebox& box)
            {
                ++mShown;
                act(box);
                // The box is not touched after act returns, because act may have deleted it.
                return true;
            });
    }
    ~Answerer() { Messagebox::SetAnswerHook(mPrevious); }
    int Shown() const { return mShown; }

private:
    Messagebox::AnswerHook mPrevious;
    int mShown = 0;
};

// Acts on the box once its modal loop runs; ends a box still open after 5 s with -99.
class WhileRunning
{
public:
    explicit WhileRunning(std::function<void(QWidget*)> act)
    {
        // A zero timer fires only when an event loop runs, so the driver has to be built before
        // the blocking call. The widget is looked up at that moment and is null if no modal box is
        // up, which the action has to allow for. act is copied into the lambda.
        QTimer::singleShot(0, &mContext, [act] { act(QApplication::activeModalWidget()); });
        mWatchdog.setSingleShot(true);
        QObject::connect(&mWatchdog, &QTimer::timeout,
                         []
                         {
                             // Looks up the active box afresh on timeout, since the one the action
                             // saw may be gone by then. No expected result is -99, so a box that
                             // hangs fails its comparison instead of blocking the run.
                             if (QDialog* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                             {
                                 dialog->done(-99);
                             }
                         });
        mWatchdog.start(5000);
    }

private:
    // Context of the queued action: if the driver is destroyed before the loop runs, Qt drops the
    // call. The watchdog stops in the same way, so neither outlives its scope.
    QObject mContext;
    QTimer mWatchdog;
};

std::vector<QPushButton*> Buttons(const QWidget& box)
{
    // The order is that of the box's child list, which the tests read as the order of the buttons
    // from left to right.
    const QList<QPushButton*> list = box.findChildren<QPushButton*>();
    return std::vector<QPushButton*>(list.begin(), list.end());
}

// Compares object names rather than captions; a name such as "&Yes" or "N&o to All" identifies the
// button a specifier produced.
QStringList ButtonNames(const QWidget& box)
{
    QStringList names;
    for (QPushButton* button : Buttons(box))
    {
        names << button->objectName();
    }
    return names;
}

QPushButton* DefaultButton(const QWidget& box)
{
    for (QPushButton* button : Buttons(box))
    {
        if (button->isDefault())
        {
            return button;
        }
    }
    // No default button is a normal outcome, so callers test for null before they read a name or
    // caption.
    return nullptr;
}

void Tick(Messagebox& box)
{
    QCheckBox* check = box.findChild<QCheckBox*>();
    // ASSERT_NE returns from this helper only, and needs a void function to do so. The calling
    // test records the failure and carries on.
    ASSERT_NE(nullptr, check);
    check->setChecked(true);
}

void Click(Messagebox& box, const char* name)
{
    QPushButton* button = box.findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(nullptr, button) << name;
    // click() runs the connected slots before it returns, so a box may already have its result
    // here; tick the check box first.
    button->click();
}

QLabel* TextLabel(const QWidget& box)
{
    return box.findChild<QLabel*>(QStringLiteral("vyx_msgbox_label"));
}

// Passing null gives Qt its default message handler back. As a destructor it also runs when an
// assertion leaves the test early.
struct RestoreQtHandler
{
    ~RestoreQtHandler() { qInstallMessageHandler(nullptr); }
};
} // namespace

TEST(Qt48StringHash, MatchesQt4Vectors)
{
    EXPECT_EQ(0u, VyxGui::Qt48StringHash(QString()));
    EXPECT_EQ(65u, VyxGui::Qt48StringHash(QStringLiteral("A")));
    // 1106 is 65 * 16 + 66: the first character moves up four bits before the second is added.
    EXPECT_EQ(1106u, VyxGui::Qt48StringHash(QStringLiteral("AB")));
    EXPECT_EQ(144355384u, VyxGui::Qt48StringHash(QStringLiteral("abcdefgh")));
    // Title and text joined without a separator, as the hide list keys them; the suppression test
    // expects this same number in that list.
    EXPECT_EQ(157067694u,
              VyxGui::Qt48StringHash(QStringLiteral("Server Version MismatchThe server runs version 2.0.")));
    // The literal is split after \x9f because the following "e" is a hex digit and would otherwise
    // be read as part of the escape.
    EXPECT_EQ(44838044u, VyxGui::Qt48StringHash(QString::fromUtf8("Gr\xc3\xbc\xc3\x9f"
                                                                  "e \xe6\x97\xa5\xe6\x9c\xac")));
}

TEST_F(MessageboxTest, ButtonCheckCorrectsAndReportsBadSpecifiers)
{
    // A null defaultName means no button is the default, and a null warning means that nothing at
    // all may be logged.
    struct Case
    {
        int b0, b1, b2;
        QStringList names;
        const char* defaultName;
        const char* warning;
    };
    // A faulty specifier is reported but still yields a usable box. With nothing given there is
    // one OK button, and a gap in the list drops what follows it: Ok, 0, Yes leaves OK alone. The
    // unknown code 13 becomes a second OK. Of two defaults the first wins, so Yes keeps it over
    // No. Escape on its own in second place makes no button, yet it is no error unless a third
    // button follows.
    const Case cases[] = {
        {0, 0, 0, {"&OK"}, nullptr, nullptr},
        {Messagebox::Ok,
         0,
         Messagebox::Yes,
         {"&OK"},
         nullptr,
         "VYXMessageBox: Inconsistent button parameters"},
        {0, Messagebox::Cancel, 0, {"&OK"}, nullptr, "VYXMessageBox: Inconsistent button parameters"},
        {Messagebox::Yes | Messagebox::Default,
         Messagebox::No | Messagebox::Default,
         0,
         {"&Yes", "&No"},
         "&Yes",
         "VYXMessageBox: There can be at most one default button"},
        {Messagebox::Ok, 13, 0, {"&OK", "&OK"}, nullptr, "VYXMessageBox: Invalid button specifier"},
        {Messagebox::Ok, Messagebox::Escape, 0, {"&OK"}, nullptr, nullptr},
        {Messagebox::Ok,
         Messagebox::Escape,
         Messagebox::Yes,
         {"&OK"},
         nullptr,
         "VYXMessageBox: Inconsistent button parameters; button 3 defined but not button 2"},
        {Messagebox::Ok | Messagebox::Escape,
         Messagebox::Cancel | Messagebox::Escape,
         Messagebox::NoToAll,
         {"&OK", "&Cancel", "N&o to All"},
         nullptr,
         "VYXMessageBox: There can be at most one escape button"},
        {Messagebox::Save,
         Messagebox::Overwrite | Messagebox::Default,
         Messagebox::Connect,
         {"Save", "Overwrite", "Connect"},
         "Overwrite",
         nullptr},
    };
    // Declared first and so destroyed last: Qt's default handler comes back only after the log
    // handler and the capture are gone.
    RestoreQtHandler restore;
    VyxTest::LogCapture capture;
    VyxCore::QtLogHandler handler;
    for (const Case& c : cases)
    {
        // Cleared before the box is built, since building it is what reports bad specifiers; the
        // records checked below then belong to this case alone.
        capture.Clear();
        Messagebox box(QStringLiteral("t"), QStringLiteral("x"), Messagebox::Warning, c.b0, c.b1, c.b2,
                       nullptr, kFlags, Messagebox::NoOption);
        EXPECT_EQ(c.names, ButtonNames(box)) << c.b0 << " " << c.b1 << " " << c.b2;
        QPushButton* defaultButton = DefaultButton(box);
        // fromLatin1(nullptr) gives a null string, equal to the QString() used when no button is
        // the default, so both kinds of case share one comparison.
        EXPECT_EQ(QString::fromLatin1(c.defaultName),
                  defaultButton ? defaultButton->objectName() : QString());
        if (c.warning)
        {
            EXPECT_TRUE(capture.Contains(2, "Qt message", c.warning)) << capture.Dump();
        }
        else
        {
            EXPECT_TRUE(capture.Records().empty()) << capture.Dump();
        }
    }
}

TEST_F(MessageboxTest, KeysAndCloseControlEndTheModalLoop)
{
    typedef std::pair<Qt::Key, Qt::KeyboardModifiers> Key;
    struct Case
    {
        int b0, b1, b2;
        std::vector<Key> keys;
        bool close;
        int expected;
    };
    // A letter works with or without Alt when a caption marks it with "&". Return presses the
    // default button, even if that is also the escape button. Escape and the close control give
    // the escape button's code, or 0 when no button has that flag. Save, Overwrite and Connect
    // have no marked letter, so S, O and C must leave the box open; had one worked, the result
    // would be that button's code and not the 0 that Escape gives.
    const Case cases[] = {
        {Messagebox::Yes, Messagebox::No, 0, {{Qt::Key_Y, Qt::NoModifier}}, false, Messagebox::Yes},
        {Messagebox::Yes, Messagebox::No, 0, {{Qt::Key_N, Qt::AltModifier}}, false, Messagebox::No},
        {Messagebox::Ok | Messagebox::Default,
         Messagebox::Cancel | Messagebox::Escape,
         0,
         {{Qt::Key_Escape, Qt::NoModifier}},
         false,
         Messagebox::Cancel},
        {Messagebox::Ok,
         Messagebox::Cancel | Messagebox::Escape | Messagebox::Default,
         0,
         {{Qt::Key_Return, Qt::NoModifier}},
         false,
         Messagebox::Cancel},
        {Messagebox::Ok, Messagebox::Escape, 0, {{Qt::Key_Escape, Qt::NoModifier}}, false, 0},
        {Messagebox::Save,
         Messagebox::Overwrite,
         Messagebox::Connect,
         {{Qt::Key_S, Qt::NoModifier},
          {Qt::Key_O, Qt::NoModifier},
          {Qt::Key_C, Qt::NoModifier},
          {Qt::Key_Escape, Qt::NoModifier}},
         false,
         0},
        {Messagebox::Ok, Messagebox::Cancel | Messagebox::Escape, 0, {}, true, Messagebox::Cancel},
        {Messagebox::Ok, Messagebox::Cancel, 0, {}, true, 0},
    };
    for (const Case& c : cases)
    {
        Messagebox box(QStringLiteral("t"), QStringLiteral("x"), Messagebox::Question, c.b0, c.b1, c.b2,
                       nullptr, kFlags, Messagebox::NoOption);
        WhileRunning driver(
            [&c](QWidget* shown)
            {
                // A failure here leaves only the lambda, and the loop would go on; the watchdog is
                // what ends a box that is still open.
                ASSERT_NE(nullptr, shown);
                for (const Key& key : c.keys)
                {
                    QTest::keyClick(shown, key.first, key.second);
                }
                if (c.close)
                {
                    shown->close();
                }
            });
        EXPECT_EQ(c.expected, box.exec()) << c.b0 << " " << c.b1 << " " << c.b2;
    }
}

TEST_F(MessageboxTest, TextOperationsNumberTheButtonsFromTheLeft)
{
    // Filled in by the action while the box is up and checked after the call, when the box can no
    // longer be asked.
    int shownButtons = 0;
    QString caption;
    bool isDefault = false;
    {
        WhileRunning driver(
            [&](QWidget* shown)
            {
                const std::vector<QPushButton*> buttons = Buttons(*shown);
                shownButtons = static_cast<int>(buttons.size());
                caption = buttons.at(0)->text();
                isDefault = buttons.at(0)->isDefault();
                buttons.at(0)->click();
            });
        // The two numbers after the texts are the default and the escape button, counted from 0.
        // Here 0 makes the only button the default, and clicking it returns its index, 0.
        EXPECT_EQ(0,
                  Messagebox::warning(nullptr, QStringLiteral("t"), QStringLiteral("x"), QStringLiteral("OK"),
                                      QString(), QString(), 0, -1, Messagebox::NoOption));
    }
    EXPECT_EQ(1, shownButtons);
    EXPECT_EQ(QStringLiteral("OK"), caption);
    EXPECT_TRUE(isDefault);

    {
        WhileRunning driver([](QWidget* shown) { shown->close(); });
        // With -1 as the escape index no button stands for closing, so the close control returns
        // -1.
        EXPECT_EQ(-1,
                  Messagebox::warning(nullptr, QStringLiteral("t"), QStringLiteral("x"), QStringLiteral("OK"),
                                      QString(), QString(), 0, -1, Messagebox::NoOption));
    }

    QStringList captions;
    QString defaultCaption;
    {
        WhileRunning driver(
            [&](QWidget* shown)
            {
                // Default 1 and escape 2 pick B and C: B has to be the default, and the Escape key
                // returns 2 without C being clicked.
                for (QPushButton* button : Buttons(*shown))
                {
                    captions << button->text();
                }
                QPushButton* d = DefaultButton(*shown);
                defaultCaption = d ? d->text() : QString();
                QTest::keyClick(shown, Qt::Key_Escape);
            });
        EXPECT_EQ(2,
                  Messagebox::question(nullptr, QStringLiteral("t"), QStringLiteral("x"), QStringLiteral("A"),
                                       QStringLiteral("B"), QStringLiteral("C"), 1, 2, Messagebox::NoOption));
    }
    EXPECT_EQ((QStringList{"A", "B", "C"}), captions);
    EXPECT_EQ(QStringLiteral("B"), defaultCaption);

    // An empty second text with a third one: only the first button remains.
    Answerer answerer(
        [&](Messagebox& box)
        {
            shownButtons = static_cast<int>(Buttons(box).size());
            // A button made from a text also answers to a code: the first one is reached as Ok.
            // Its text was empty, so it shows the translated OK caption.
            caption = box.buttonText(Messagebox::Ok);
            box.reject();
        });
    EXPECT_EQ(-1, Messagebox::information(nullptr, QStringLiteral("t"), QStringLiteral("x"), QString(),
                                          QString(), QStringLiteral("C"), 0, -1, Messagebox::NoOption));
    EXPECT_EQ(1, shownButtons);
    EXPECT_EQ(Messagebox::tr("&OK"), caption);
}

TEST_F(MessageboxTest, TickedHideOptionSuppressesTheSameTitleAndText)
{
    Answerer answerer(
        [](Messagebox& box)
        {
            // The tick counts even though the box is rejected and no button is clicked.
            Tick(box);
            box.reject();
        });
    const QString title = QStringLiteral("Server Version Mismatch");
    const QString text = QStringLiteral("The server runs version 2.0.");
    EXPECT_EQ(-1, Messagebox::warning(nullptr, title, text, QStringLiteral("OK"), QString(), QString(), 0, -1,
                                      Messagebox::HideOption));
    EXPECT_EQ(1, answerer.Shown());
    // The list holds hashes, not the texts themselves; this is the hash of title and text joined
    // together.
    EXPECT_EQ(QList<quint32>{157067694u}, Messagebox::GetHideList());

    // Suppression depends on title and text, not on the operation, its buttons or its options. The
    // answer is then Ok, though this question offers only Yes and No, and the form with texts
    // answers 0, its first button.
    EXPECT_EQ(Messagebox::Ok, Messagebox::question(nullptr, title, text, Messagebox::Yes, Messagebox::No, 0,
                                                   Messagebox::NoOption));
    EXPECT_EQ(0, Messagebox::warning(nullptr, title, text, QStringLiteral("OK"), QString(), QString(), 0, -1,
                                     Messagebox::HideOption));
    EXPECT_EQ(1, answerer.Shown()) << "a suppressed box was shown";

    // The same text under another title has a different key, so this box is shown and the count
    // rises to 2.
    Messagebox::warning(nullptr, QStringLiteral("Other"), text, Messagebox::Ok, 0, 0, Messagebox::HideOption);
    EXPECT_EQ(2, answerer.Shown());

    // The non-blocking notice ignores suppression.
    QWidget parent;
    // Deletes itself on close, so it has to be on the heap; the QPointer turns null once that has
    // happened.
    QPointer<Messagebox> notice = new Messagebox(title, text, Messagebox::Warning, Messagebox::Ok, 0, 0,
                                                 &parent, kFlags, Messagebox::NoOption);
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->show();
    EXPECT_TRUE(notice->isVisible());
    EXPECT_NE(nullptr, QApplication::overrideCursor());
    notice->close();
    // Closing only posts the deletion, and no event loop runs here to carry it out, so it is
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(notice.isNull());
}

TEST_F(MessageboxTest, UntickedHideOptionKeepsShowing)
{
    Answerer answerer([](Messagebox& box) { Click(box, "&OK"); });
    // Two rounds are needed: only the second could be suppressed by something the first had
    // wrongly stored.
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(Messagebox::Ok, Messagebox::warning(nullptr, QStringLiteral("t"), QStringLiteral("x"),
                                                      Messagebox::Ok, 0, 0, Messagebox::HideOption));
    }
    EXPECT_EQ(2, answerer.Shown());
    EXPECT_TRUE(Messagebox::GetHideList().isEmpty());
}

TEST_F(MessageboxTest, RememberedAnswerIsReturnedWithoutShowing)
{
    Answerer answerer(
        [](Messagebox& box)
        {
            // Ticked before the click, because the click ends the box and its result is stored
            // with the state of the check box.
            Tick(box);
            Click(box, "&No");
        });
    const QString title = QStringLiteral("Delete");
    const QString text = QStringLiteral("Delete it?");
    EXPECT_EQ(Messagebox::No, Messagebox::question(nullptr, title, text, Messagebox::Yes, Messagebox::No, 0,
                                                   Messagebox::RememberOption));
    EXPECT_EQ(Messagebox::No, Messagebox::question(nullptr, title, text, Messagebox::Yes, Messagebox::No, 0,
                                                   Messagebox::RememberOption));
    // The answer was stored as a button code, and the form with texts numbers its buttons from 0,
    // so it returns the code less one. Neither the other captions nor NoOption keep the stored
    // answer from being used.
    EXPECT_EQ(Messagebox::No - 1,
              Messagebox::question(nullptr, title, text, QStringLiteral("a"), QStringLiteral("b"), QString(),
                                   0, -1, Messagebox::NoOption));
    EXPECT_EQ(1, answerer.Shown());

    int result = 0;
    // The key is title and text joined directly, so callers have to build it in the same way.
    EXPECT_TRUE(Messagebox::IsMessageAutoSelect(title + text, result));
    EXPECT_EQ(Messagebox::No, result);
    EXPECT_FALSE(Messagebox::IsMessageAutoSelect(QStringLiteral("unknown"), result));
    // A failed lookup overwrites the result with -1, so the No found before does not linger in it.
    EXPECT_EQ(-1, result);
}

TEST_F(MessageboxTest, CloseControlRemembersZeroButReturnsTheEscapeCode)
{
    Messagebox box(QStringLiteral("t"), QStringLiteral("x"), Messagebox::Question, Messagebox::Ok,
                   Messagebox::Cancel | Messagebox::Escape, 0, nullptr, kFlags, Messagebox::RememberOption);
    WhileRunning driver(
        [](QWidget* shown)
        {
            // The cast holds because the only modal widget at this point is the box built above.
            Tick(*static_cast<Messagebox*>(shown));
            shown->close();
        });
    // Two values come from one closing: the caller gets Cancel, the code of the escape button,
    // while 0 is stored for the next time. Starting result at -5 shows that the lookup wrote the
    // 0.
    EXPECT_EQ(Messagebox::Cancel, box.exec());
    int result = -5;
    EXPECT_TRUE(Messagebox::IsMessageAutoSelect(QStringLiteral("tx"), result));
    EXPECT_EQ(0, result);
}

TEST_F(MessageboxTest, ShowMessagePicksTheIconByType)
{
    struct Case
    {
        int type;
        Messagebox::Icon icon;
    };
    // 7 is not a message type, and such a value falls back to the information icon.
    const Case cases[] = {{VyxCore::Message::Info, Messagebox::Information},
                          {VyxCore::Message::Question, Messagebox::Question},
                          {VyxCore::Message::Warning, Messagebox::Warning},
                          {VyxCore::Message::Error, Messagebox::Critical},
                          {7, Messagebox::Information}};
    Messagebox::Icon seenIcon = Messagebox::NoIcon;
    QString seenTitle;
    QString seenText;
    QStringList seenButtons;
    Answerer answerer(
        [&](Messagebox& box)
        {
            // Read before the click, while the box is still open; the references refer to locals
            // that outlive the answerer.
            seenIcon = box.icon();
            seenTitle = box.windowTitle();
            seenText = box.text();
            seenButtons = ButtonNames(box);
            Click(box, "&OK");
        });
    for (const Case& c : cases)
    {
        const VyxCore::Message message(static_cast<VyxCore::Message::MessageType>(c.type), "Titl\xc3\xa9",
                                       "Text");
        Messagebox::ShowMessage(nullptr, message);
        EXPECT_EQ(c.icon, seenIcon) << c.type;
        // The title goes in as UTF-8 bytes, so a Latin-1 conversion would show two characters in
        // place of the last one and fail here.
        EXPECT_EQ(QString::fromUtf8("Titl\xc3\xa9"), seenTitle);
        EXPECT_EQ(QStringLiteral("Text"), seenText);
        EXPECT_EQ(QStringList{"&OK"}, seenButtons);
    }

    int result = 0;
    // The helper carries the button codes and a pointer to result; ShowMessage writes the answer
    // through it, so result has to outlive the call.
    const VyxCore::MessageDialogHelper helper(VyxCore::Message(VyxCore::Message::Warning, "t", "x"),
                                              Messagebox::Ok, Messagebox::Cancel, 0, &result,
                                              Messagebox::NoOption);
    Messagebox::ShowMessage(nullptr, helper);
    EXPECT_EQ(Messagebox::Ok, result);
    EXPECT_EQ((QStringList{"&OK", "&Cancel"}), seenButtons);
}

TEST_F(MessageboxTest, AboutShowsTheWindowIconWhenThereIsOne)
{
    // Starts with a value neither call should produce, so a hook that never ran cannot pass the
    // first check.
    Messagebox::Icon seenIcon = Messagebox::WindowIcon;
    QSize seenPixmap;
    QString defaultName;
    Answerer answerer(
        [&](Messagebox& box)
        {
            seenIcon = box.icon();
            seenPixmap = box.iconPixmap().size();
            QPushButton* d = DefaultButton(box);
            defaultName = d ? d->objectName() : QString();
            box.accept();
        });
    Messagebox::about(nullptr, QStringLiteral("About"), QStringLiteral("text"));
    EXPECT_EQ(Messagebox::Information, seenIcon);
    EXPECT_EQ(QStringLiteral("&OK"), defaultName);

    // Large enough to prove that the window icon is used at 64 by 64 pixels.
    QPixmap red(64, 64);
    red.fill(Qt::red);
    QApplication::setWindowIcon(QIcon(red));
    Messagebox::about(nullptr, QStringLiteral("About"), QStringLiteral("text"));
    // The window icon belongs to the whole application, so it is taken away again before the
    // checks.
    QApplication::setWindowIcon(QIcon());
    // The picture is set as a custom pixmap, which leaves no standard icon to report.
    EXPECT_EQ(Messagebox::NoIcon, seenIcon);
    EXPECT_EQ(QSize(64, 64), seenPixmap);
}

namespace
{
// Paints every standard icon as a plain red square, so pixmaps can be told apart.
class RedIconStyle : public QProxyStyle
{
public:
    // The proxy owns the Fusion style created here and passes on to it whatever it does not
    // override itself.
    RedIconStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    QIcon standardIcon(StandardPixmap, const QStyleOption*, const QWidget*) const override
    {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::red);
        return QIcon(pixmap);
    }
};
} // namespace

TEST_F(MessageboxTest, IconsFollowTheApplicationStyle)
{
    Messagebox warning(QStringLiteral("t"), QStringLiteral("x"), Messagebox::Warning, Messagebox::Ok, 0, 0,
                       nullptr, kFlags, Messagebox::NoOption);
    const QImage warningImage = warning.iconPixmap().toImage();
    ASSERT_FALSE(warningImage.isNull());
    // NoIcon changes what icon() reports but leaves the picture in place. Warning is set again
    // afterwards, so that the box has a standard icon to renew when the style changes.
    warning.setIcon(Messagebox::NoIcon);
    EXPECT_EQ(Messagebox::NoIcon, warning.icon());
    EXPECT_EQ(warningImage, warning.iconPixmap().toImage());
    warning.setIcon(Messagebox::Warning);

    QPixmap custom(20, 10);
    custom.fill(Qt::green);
    Messagebox customised(QStringLiteral("t"), QStringLiteral("x"), Messagebox::Warning, Messagebox::Ok, 0, 0,
                          nullptr, kFlags, Messagebox::NoOption);
    // A custom pixmap resets icon() to NoIcon, and a null pixmap is ignored, so the 20 by 10
    // picture stays.
    customised.setIconPixmap(custom);
    EXPECT_EQ(Messagebox::NoIcon, customised.icon());
    customised.setIconPixmap(QPixmap());
    EXPECT_EQ(QSize(20, 10), customised.iconPixmap().size());

    // Kept by name and not by pointer, because the application deletes its old style when a new
    // one is set.
    const QString previousStyle = QApplication::style()->name();
    QApplication::setStyle(new RedIconStyle);
    // A standard icon is fetched again from the new style without a call on the box, whereas the
    // custom pixmap has to survive the change.
    EXPECT_EQ(Messagebox::standardIcon(Messagebox::Warning).toImage(), warning.iconPixmap().toImage());
    EXPECT_NE(warningImage, warning.iconPixmap().toImage());
    EXPECT_EQ(custom.toImage(), customised.iconPixmap().toImage());
    QApplication::setStyle(previousStyle);

    EXPECT_TRUE(Messagebox::standardIcon(Messagebox::WindowIcon).isNull());
    EXPECT_TRUE(Messagebox::standardIcon(Messagebox::NoIcon).isNull());
}

TEST_F(MessageboxTest, PlainTextDoesNotWrapAndTheWidthStopsAtTheScreen)
{
    Messagebox box(QStringLiteral("t"), QString(2000, QLatin1Char('w')), Messagebox::NoIcon, Messagebox::Ok,
                   0, 0, nullptr, kFlags, Messagebox::NoOption);
    EXPECT_FALSE(TextLabel(box)->wordWrap());
    // Falls back to the primary screen when the box has none; the 2000 letters are far wider than
    // it, so the width is cut to the screen's.
    QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(screen->geometry().width(), box.sizeHint().width());

    // Wrapping follows the format in force. Tags in the text turn it on while the format is
    // detected, PlainText turns it off for that same text, and RichText keeps it on even for a
    // text without tags.
    box.setText(QStringLiteral("<b>bold</b> and more"));
    EXPECT_TRUE(TextLabel(box)->wordWrap());
    box.setTextFormat(Qt::PlainText);
    EXPECT_FALSE(TextLabel(box)->wordWrap());
    box.setTextFormat(Qt::RichText);
    box.setText(QStringLiteral("plain"));
    EXPECT_TRUE(TextLabel(box)->wordWrap());
}

TEST_F(MessageboxTest, ButtonTextChangesCaptionAndMnemonic)
{
    Messagebox box(QStringLiteral("t"), QStringLiteral("x"), Messagebox::NoIcon, Messagebox::Ok,
                   Messagebox::Cancel, 0, nullptr, kFlags, Messagebox::NoOption);
    // Positions count from 0 at the left, and -1 means that the box has no such button.
    EXPECT_EQ(1, box.indexOf(Messagebox::Cancel));
    EXPECT_EQ(-1, box.indexOf(Messagebox::Yes));
    box.setButtonText(Messagebox::Cancel, QStringLiteral("&Discard"));
    EXPECT_EQ(QStringLiteral("&Discard"), box.buttonText(Messagebox::Cancel));
    // A text for a button the box lacks is dropped, and asking for it gives an empty string.
    box.setButtonText(Messagebox::Yes, QStringLiteral("ignored"));
    EXPECT_TRUE(box.buttonText(Messagebox::Yes).isEmpty());

    // D is marked only in the new caption, so the result Cancel proves that the letter changed
    // along with the text.
    WhileRunning driver([](QWidget* shown) { QTest::keyClick(shown, Qt::Key_D); });
    EXPECT_EQ(Messagebox::Cancel, box.exec());
}

// The blocking operations while the box runs (its loop, or the answer hook): its parent
// deleted at once or later, or the box itself deleted. Nothing is freed twice and the answer
// is that of a rejected box, never a button's; a ticked check box remembers nothing.
TEST_F(MessageboxTest, BoxesThatGoWhileTheyRunAnswerAsRejected)
{
    enum Gone
    {
        ParentDeleted,
        ParentDeletedLater,
        BoxDeleted
    };
    // rejected is what the call has to return once its box is gone: 0 for the form with codes, -1
    // for the one with texts.
    struct Call
    {
        const char* name;
        std::function<int(QWidget*)> run;
        int rejected;
    };
    // Each call offers a value it must not return: Yes is the default in the first, and button 0
    // is both default and escape in the second, which still has to give -1. The about call has no
    // answer, so its constant 0 only shows that the call came back.
    const Call calls[] = {
        {"codes",
         [](QWidget* parent)
         {
             return Messagebox::question(parent, QStringLiteral("t"), QStringLiteral("x"),
                                         Messagebox::Yes | Messagebox::Default, Messagebox::No, 0,
                                         Messagebox::RememberOption);
         },
         0},
        {"texts",
         [](QWidget* parent)
         {
             return Messagebox::warning(parent, QStringLiteral("t"), QStringLiteral("x"),
                                        QStringLiteral("Yes"), QStringLiteral("No"), QString(), 0, 0,
                                        Messagebox::RememberOption);
         },
         -1},
        {"message",
         [](QWidget* parent)
         {
             // Neither a button code nor 0, so the 0 expected here must have been written by
             // ShowMessage.
             int result = -5;
             Messagebox::ShowMessage(
                 parent, VyxCore::MessageDialogHelper(VyxCore::Message(VyxCore::Message::Question, "t", "x"),
                                                      Messagebox::Yes, Messagebox::No, 0, &result,
                                                      Messagebox::HideOption));
             return result;
         },
         0},
        {"about",
         [](QWidget* parent)
         {
             Messagebox::about(parent, QStringLiteral("t"), QStringLiteral("x"));
             return 0;
         },
         0},
    };
    for (const bool hook : {false, true})
    {
        for (const Gone gone : {ParentDeleted, ParentDeletedLater, BoxDeleted})
        {
            if (hook && gone == ParentDeletedLater)
            {
                continue; // the hook runs outside any loop that would delete it
            }
            for (const Call& c : calls)
            {
                // Clears itself when the widget is deleted, whoever does it, so the checks and the
                // final delete below work in all three cases.
                QPointer<QWidget> parent(new QWidget);
                auto act = [&parent, gone](QWidget* box)
                {
                    ASSERT_NE(nullptr, box);
                    if (QCheckBox* check = box->findChild<QCheckBox*>())
                    {
                        check->setChecked(true);
                    }
                    if (gone == ParentDeleted)
                    {
                        // Takes the box along as its child, while the blocking call is still on
                        // the stack.
                        delete parent;
                    }
                    else if (gone == ParentDeletedLater)
                    {
                        // Takes effect only when control is back in the box's modal loop, so the
                        // box goes after this action has returned.
                        parent->deleteLater();
                    }
                    else
                    {
                        delete box;
                    }
                };
                std::unique_ptr<Answerer> answerer;
                std::unique_ptr<WhileRunning> driver;
                if (hook)
                {
                    // Holds act by reference, which works because act is declared before the
                    // answerer and destroyed after it; the driver below takes a copy.
                    answerer.reset(new Answerer([&act](Messagebox& box) { act(&box); }));
                }
                else
                {
                    driver.reset(new WhileRunning(act));
                }
                EXPECT_EQ(c.rejected, c.run(parent)) << c.name << " hook " << hook << " gone " << gone;
                // The parent survives only where the box alone was deleted. For the later deletion
                // this also shows that it took place during the call.
                EXPECT_EQ(gone == BoxDeleted, !parent.isNull()) << c.name << " " << gone;
                // Frees a parent that survived; otherwise the pointer is null and this does
                // nothing.
                delete parent;
                int remembered = 0;
                // "tx" is the joined title and text. The box was ticked, but without a real answer
                // neither list may have gained an entry.
                EXPECT_FALSE(Messagebox::IsMessageAutoSelect(QStringLiteral("tx"), remembered)) << c.name;
                EXPECT_FALSE(Messagebox::IsMessageHidden(QStringLiteral("tx"))) << c.name;
            }
        }
    }
}
