#pragma once

#include <ostream>
#include <vector>

#include <QString>

#include "vyxgui/Messagebox.h"

namespace VyxTest
{

// Answers every blocking message box with its first button while it lives, and keeps what
// each box said.
class BoxRecorder
{
public:
    struct Box
    {
        QString title;
        QString text;
        VyxGui::Messagebox::Icon icon;
    };

    BoxRecorder()
    {
        mPrevious = VyxGui::Messagebox::SetAnswerHook(
            [this](VyxGui::Messagebox& box)
            {
                mBoxes.push_back({box.windowTitle(), box.text(), box.icon()});
                box.done(VyxGui::Messagebox::Ok);
                return true;
            });
    }
    ~BoxRecorder() { VyxGui::Messagebox::SetAnswerHook(mPrevious); }

    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    const std::vector<Box>& Boxes() const { return mBoxes; }
    void Clear() { mBoxes.clear(); }

private:
    VyxGui::Messagebox::AnswerHook mPrevious;
    std::vector<Box> mBoxes;
};

} // namespace VyxTest

// Readable texts in assertion messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
