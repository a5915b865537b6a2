#pragma once

#include <QObject>

namespace VyxGuiTest
{

// How a widget goes while one of its frames runs a nested loop.
enum class Gone
{
    Deleted,
    DeletedLater, // the running loop deletes it
    ParentDeleted
};

const Gone kEveryDeletion[] = {Gone::Deleted, Gone::DeletedLater, Gone::ParentDeleted};

inline const char* DeletionName(Gone gone)
{
    switch (gone)
    {
    case Gone::Deleted:
        return "deleted";
    case Gone::DeletedLater:
        return "deleted later";
    default:
        return "parent deleted";
    }
}

inline void Remove(Gone gone, QObject* object)
{
    if (gone == Gone::Deleted)
    {
        delete object;
    }
    else if (gone == Gone::DeletedLater)
    {
        object->deleteLater();
    }
    else
    {
        delete object->parent();
    }
}

} // namespace VyxGuiTest
