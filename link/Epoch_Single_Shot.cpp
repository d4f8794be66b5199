/*
 * Schedules the step on a timer tied to owner and runs it only if move_on() has not happened
 * since.
 */
#include "link/Epoch_Single_Shot.h"

#include <QTimer>

void Epoch_Single_Shot::after(int ms, std::function<void()> step)
{
    const quint64 at = current;
    QTimer::singleShot(ms, owner, [this, at, step = std::move(step)]() {
        if (at == current)
            step();
    });
}
