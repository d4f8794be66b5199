/*
 * Takes checked block bytes, decodes them into the held Live_Values through the block's
 * Poll_Block_Table decoder, marks the block held and announces it with timings. forget_live_blocks
 * resets each held block other than the general information and announces each one it resets.
 */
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
    // Where the clock is missing or the call fails the result is 0, so the CPU time reported by
    // block_taken is 0 too.
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0)
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
#endif
    return 0;
}

} // namespace

Live_Values_Model::Live_Values_Model(QObject *parent) : QObject(parent) {}

void Live_Values_Model::take_block(Live_Block key, const QByteArray &data)
{
    const Poll_Block &block = Poll_Block_Table::block(key);
    // With decoding off, or no decoder, the block is neither decoded nor marked held, and no
    // signal is emitted.
    if (!decode_blocks || !block.decode)
        return;
    QElapsedTimer clock;
    clock.start();
    const qint64 cpu_start = thread_cpu_ns();
    block.decode(data, live);
    held.set(size_t(key));
    emit block_changed(key);
    if (key == Poll_Block_Table::heartbeat)
        emit general_information_changed(live.general_information);
    // Both times are taken after block_changed has run its directly connected slots, so they
    // include the pages' own updates.
    emit block_taken(key, clock.nsecsElapsed(), thread_cpu_ns() - cpu_start);
}

void Live_Values_Model::forget_live_blocks()
{
    for (const Poll_Block &block : Poll_Block_Table::blocks()) {
        // General information is kept across reconnects, and blocks not held are already at their
        // defaults, so neither is reset or announced.
        if (block.key == Live_Block::General_Information || !held.test(size_t(block.key)))
            continue;
        held.reset(size_t(block.key));
        Poll_Block_Table::forget(block.key, live);
        emit block_forgotten(block.key);
    }
}
