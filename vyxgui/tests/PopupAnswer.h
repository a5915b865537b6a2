#pragma once

#include <functional>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace VyxGuiTest
{

// Answers the next popup menu once it is up, whatever opened it: hands it to the answer, which
// may pick an action with Pick; a menu still open afterwards is closed.
class PopupAnswer
{
public:
    explicit PopupAnswer(std::function<void(QMenu&)> answer) : mAnswer(std::move(answer))
    {
        mTimer.setInterval(5);
        QObject::connect(&mTimer, &QTimer::timeout, [this]() { Poll(); });
        mTimer.start();
    }

    bool Seen() const { return mSeen; }

    // Chooses the action as a user would, so the menu's exec returns it.
    static void Pick(QMenu& menu, const QString& text)
    {
        for (QAction* action : menu.actions())
        {
            if (action->text() == text)
            {
                menu.setActiveAction(action);
                QTest::keyClick(&menu, Qt::Key_Return);
                return;
            }
        }
    }

private:
    void Poll()
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
        {
            return;
        }
        mTimer.stop();
        mSeen = true;
        mAnswer(*menu);
        if (menu->isVisible())
        {
            menu->close();
        }
    }

    std::function<void(QMenu&)> mAnswer;
    QTimer mTimer;
    bool mSeen = false;
};

} // namespace VyxGuiTest
