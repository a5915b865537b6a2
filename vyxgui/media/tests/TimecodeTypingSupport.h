#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "vyxgui/media/TimecodeEdit.h"

namespace VyxTimecodeTest
{

// How the user ends an edit: Return, or a click into another box.
enum class EditEnd
{
    Return,
    FocusOut
};

inline const char* EditEndName(EditEnd end)
{
    return end == EditEnd::Return ? "Return" : "focus out";
}

// An active window holding the widget under test and a box to move the focus to.
class TypingWindow
{
public:
    explicit TypingWindow(QWidget* pWidget) : mOther(new QLineEdit(&mWindow))
    {
        auto* pLayout = new QVBoxLayout(&mWindow);
        pLayout->addWidget(pWidget);
        pLayout->addWidget(mOther);
        mWindow.show();
        QApplication::setActiveWindow(&mWindow);
        mActive = QTest::qWaitForWindowActive(&mWindow);
    }

    bool IsActive() const { return mActive; }

    // Ends the edit of the focused box as the user would.
    void End(QWidget* pBox, EditEnd end)
    {
        if (end == EditEnd::Return)
        {
            QTest::keyClick(pBox, Qt::Key_Return);
        }
        else
        {
            mOther->setFocus(Qt::MouseFocusReason);
        }
    }

private:
    QWidget mWindow;
    QLineEdit* mOther;
    bool mActive = false;
};

// Clicks into the editor, selects its whole text and types the keys one at a time.
inline void TypeTimecodeKeys(VyxGui::TimecodeEdit* pEditor, const QString& rKeys)
{
    QTest::mouseClick(pEditor, Qt::LeftButton);
    QTest::keyClick(pEditor, Qt::Key_A, Qt::ControlModifier);
    for (const QChar key : rKeys)
    {
        QTest::keyClicks(pEditor, QString(key));
    }
}

} // namespace VyxTimecodeTest
