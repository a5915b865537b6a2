#pragma once

#include <algorithm>
#include <tuple>
#include <vector>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStringList>
#include <QTableView>
#include <QTest>

namespace VyxTest
{

// Walks a table as a keyboard user does and keeps what each step shows: after every step, once the
// table has painted and laid out what the step brought, the current row must be whole in view, or
// in view where the row is taller than the view; and the rows shown on the way are counted.
class TableKeyWalk
{
public:
    explicit TableKeyWalk(QTableView& view)
        : mView(view), mShown(static_cast<size_t>(view.model()->rowCount()), false)
    {
    }

    // Presses the key on the table; answers what is wrong once it has settled, empty when nothing.
    QString Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&mView, key, modifiers);
        return Look();
    }

    // Makes the row current and scrolls to it, as a program selects a row.
    QString Select(int row)
    {
        const QModelIndex index = mView.model()->index(row, 0);
        mView.setCurrentIndex(index);
        mView.scrollTo(index);
        return Look();
    }

    // Presses the key until the current row is `row`, at most once per row of the table; answers
    // what was wrong after each press that went wrong, with the number of presses.
    QStringList PressUntil(Qt::Key key, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QStringList wrong;
        int presses = 0;
        while (CurrentRow() != row && presses <= mView.model()->rowCount())
        {
            ++presses;
            const QString fault = Press(key, modifiers);
            if (!fault.isEmpty())
            {
                wrong << QStringLiteral("press %1: %2").arg(presses).arg(fault);
            }
        }
        if (!wrong.isEmpty())
        {
            wrong.prepend(QStringLiteral("%1 of %2 presses went wrong").arg(wrong.size()).arg(presses));
        }
        if (CurrentRow() != row)
        {
            wrong << QStringLiteral("row %1 not reached after %2 presses").arg(row).arg(presses);
        }
        return wrong;
    }

    // What is wrong with the table as it stands once settled; empty when nothing.
    QString Look()
    {
        if (!Settle())
        {
            return QStringLiteral("the table does not settle");
        }
        const int room = mView.viewport()->height();
        for (int row = std::max(mView.rowAt(0), 0);
             row >= 0 && row < static_cast<int>(mShown.size()) && mView.rowViewportPosition(row) < room;
             ++row)
        {
            if (Shown(row))
            {
                mShown[static_cast<size_t>(row)] = true;
            }
        }
        const int current = CurrentRow();
        if (current < 0)
        {
            return QStringLiteral("no current row");
        }
        if (!Shown(current))
        {
            return QStringLiteral("current row %1 at %2, %3 px high, in a view of %4 px")
                .arg(current)
                .arg(mView.rowViewportPosition(current))
                .arg(mView.rowHeight(current))
                .arg(room);
        }
        return QString();
    }

    // Counts rows as shown from here on, beginning with those in view.
    void ForgetShown()
    {
        mShown.assign(mShown.size(), false);
        Look();
    }

    // The rows never shown on the way, as ranges; empty when every row was.
    QString Unshown() const
    {
        QStringList ranges;
        int count = 0;
        for (int row = 0; row < static_cast<int>(mShown.size()); ++row)
        {
            if (mShown[static_cast<size_t>(row)])
            {
                continue;
            }
            int last = row;
            while (last + 1 < static_cast<int>(mShown.size()) && !mShown[static_cast<size_t>(last + 1)])
            {
                ++last;
            }
            count += last - row + 1;
            ranges << (last == row ? QString::number(row) : QStringLiteral("%1-%2").arg(row).arg(last));
            row = last;
        }
        if (ranges.isEmpty())
        {
            return QString();
        }
        while (ranges.size() > 12)
        {
            ranges.removeLast();
            ranges.last() = QStringLiteral("...");
        }
        return QStringLiteral("%1 rows never shown: %2").arg(count).arg(ranges.join(QLatin1Char(' ')));
    }

    int CurrentRow() const { return mView.currentIndex().row(); }

private:
    // Whole in view, or in view where the row is taller than the view (it is read a view at a time).
    bool Shown(int row) const
    {
        const int top = mView.rowViewportPosition(row);
        const int height = mView.rowHeight(row);
        const int room = mView.viewport()->height();
        return height > room ? top < room && top + height > 0 : top >= 0 && top + height <= room;
    }

    // Paints the table and runs what follows until a paint changes no row height, scroll range
    // or position any more; false when that does not come.
    bool Settle()
    {
        const auto state = [this]
        {
            return std::make_tuple(mView.verticalHeader()->length(), mView.verticalScrollBar()->value(),
                                   mView.verticalScrollBar()->maximum(),
                                   mView.columnWidth(mView.model()->columnCount() - 1));
        };
        for (int pass = 0; pass < 100; ++pass)
        {
            const auto before = state();
            mView.viewport()->repaint();
            QApplication::processEvents();
            if (state() == before)
            {
                return true;
            }
        }
        return false;
    }

    QTableView& mView;
    std::vector<bool> mShown;
};

} // namespace VyxTest
