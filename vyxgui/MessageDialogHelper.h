#pragma once

#include "vyxcore/runtime/Message.h"
#include "vyxgui/Messagebox.h"

namespace VyxCore
{

// A message with the buttons and options of the dialog that shows it, and where to put the
// clicked button's code.
class MessageDialogHelper : public Message
{
public:
    explicit MessageDialogHelper(const Message& message, int button0 = VyxGui::Messagebox::Ok,
                                 int button1 = VyxGui::Messagebox::NoButton,
                                 int button2 = VyxGui::Messagebox::NoButton, int* result = nullptr,
                                 VyxGui::Messagebox::Options options = VyxGui::Messagebox::NoOption)
        : Message(message), mButton0(button0), mButton1(button1), mButton2(button2), mpResult(result),
          mOptions(options)
    {
    }
    ~MessageDialogHelper() override = default;

    int Button0() const { return mButton0; }
    int Button1() const { return mButton1; }
    int Button2() const { return mButton2; }
    int* Result() const { return mpResult; }
    VyxGui::Messagebox::Options DialogOptions() const { return mOptions; }

private:
    int mButton0;
    int mButton1;
    int mButton2;
    int* mpResult;
    VyxGui::Messagebox::Options mOptions;
};

} // namespace VyxCore
