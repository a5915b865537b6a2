#pragma once

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace VyxGuiTest
{

// Acts once on the first modal dialog (or popup menu) that shows while it lives, from inside the
// modal loop; the action must close it. Stops looking after 5 s.
class ModalAnswer
{
public:
    enum Kind
    {
        Dialog,
        Popup
    };

    explicit ModalAnswer(std::function<void(QWidget*)> act, Kind kind = Dialog)
        : mAct(std::move(act)), mKind(kind)
    {
        QObject::connect(&mTimer, &QTimer::timeout, [this] { Poll(); });
        mTimer.start(5);
        mClock.start();
    }

    bool Answered() const { return mAnswered; }

private:
    QWidget* Current() const
    {
        return mKind == Popup ? QApplication::activePopupWidget() : QApplication::activeModalWidget();
    }

    void Poll()
    {
        QWidget* modal = Current();
        if (modal && modal->isVisible())
        {
            mTimer.stop();
            mAnswered = true;
            mAct(modal);
            return;
        }
        if (mClock.hasExpired(5000))
        {
            mTimer.stop();
        }
    }

    std::function<void(QWidget*)> mAct;
    Kind mKind;
    QTimer mTimer;
    QElapsedTimer mClock;
    bool mAnswered = false;
};

} // namespace VyxGuiTest
