#pragma once

#include <utility>

#include <QPointer>

namespace VyxGui
{

// A dialog that one function builds, runs modally and drops. It lives on the heap: a parent
// deleted while the modal loop runs takes its children along, which a dialog on the stack
// does not survive. Test the holder after every nested loop; it is false once the dialog went.
template <class Dialog> class ScopedDialog
{
public:
    template <class... Args>
    explicit ScopedDialog(Args&&... args) : mpDialog(new Dialog(std::forward<Args>(args)...))
    {
    }
    ~ScopedDialog() { delete mpDialog.data(); }
    ScopedDialog(const ScopedDialog&) = delete;
    ScopedDialog& operator=(const ScopedDialog&) = delete;

    explicit operator bool() const { return !mpDialog.isNull(); }
    Dialog* operator->() const { return mpDialog.data(); }
    Dialog& operator*() const { return *mpDialog; }

private:
    QPointer<Dialog> mpDialog;
};

} // namespace VyxGui
