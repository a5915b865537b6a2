#pragma once

#include <QString>

#include "vyxgui/Messagebox.h"

class QTextEdit;

namespace vyxmaintenance
{

// The non-modal "Transfer Failed" box. The failures that arrive while it is shown join it, each
// as its own paragraph of plain text; its text() holds them all. It stays within the free area of
// its screen however many failures it tells and however long their paths are: the list scrolls
// beyond some lines and wraps long lines, also inside a word, and OK stays in view. It deletes
// itself when closed.
class TransferFailureBox : public VyxGui::Messagebox
{
    Q_OBJECT

public:
    // Adds the failure to the box while that is shown; a box that is closing, or none, gives way
    // to a new one over the parent. Returns the box that tells the failure.
    static TransferFailureBox* Tell(TransferFailureBox* box, QWidget* parent, const QString& failure);

    QSize sizeHint() const override;

private:
    explicit TransferFailureBox(QWidget* parent);

    void Add(const QString& failure);
    // The box's size with a list of that size.
    QSize SizeAround(const QSize& list);
    // Sizes the list for its text within the screen's free area and keeps the box inside it.
    void Fit();

    QTextEdit* mpList;
    // The width of the longest line told, in the list's font.
    int mLongestLine = 0;
    // Whether the list is as tall as it gets and scrolls.
    bool mListFull = false;
};

} // namespace vyxmaintenance
