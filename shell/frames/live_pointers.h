#pragma once

#include <QList>
#include <QPointer>

// The objects of a list of guarded pointers that still exist, in list order.
template <class T> QList<T*> LivePointers(const QList<QPointer<T>>& pointers)
{
    QList<T*> alive;
    for (const QPointer<T>& pointer : pointers) {
        if (pointer)
            alive.append(pointer.data());
    }
    return alive;
}
