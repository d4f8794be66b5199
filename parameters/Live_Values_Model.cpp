#include "parameters/Live_Values_Model.h"

#include "parameters/Poll_Block_Table.h"

#include <QElapsedTimer>

#include <ctime>

namespace {

// processor time of the calling thread
qint64 thread_cpu_ns()
{
#ifdef CLOCK_THREAD_CPUTIME_ID
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0)
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
#endif
    return 0;
}

} // namespace

Live_Values_Model::Live_Values_Model(QObject *parent) : QObject(parent) {}

void Live_Values_Model::take_block(int index, const QByteArray &data)
{
    const QVector<Poll_Block> &table = Poll_Block_Table::blocks();
    if (!decode_blocks || index < 0 || index >= table.size() || !table[index].decode)
        return;
    QElapsedTimer clock;
    clock.start();
    const qint64 cpu_start = thread_cpu_ns();
    table[index].decode(data, live);
    emit block_changed(index);
    if (index == Poll_Block_Table::heartbeat)
        emit general_information_changed(live.general_information);
    emit block_taken(index, clock.nsecsElapsed(), thread_cpu_ns() - cpu_start);
}
