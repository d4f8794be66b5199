#pragma once

#include "link/Link_Kind.h"
#include "parameters/Live_Block.h"
#include "parameters/Live_Values.h"

#include <QByteArray>
#include <QObject>

#include <bitset>

// The live values every transport fills and the pages show. A block reaches it only after its
// reply was checked; a block that failed leaves the values as last read.
class Live_Values_Model : public QObject
{
    Q_OBJECT
public:
    explicit Live_Values_Model(QObject *parent = nullptr);

    const Live_Values &values() const { return live; }
    const General_Information_Record &general_information() const
    {
        return live.general_information;
    }

    // the checked register bytes of a block, decoded by its decoder in Poll_Block_Table
    void take_block(Live_Block key, const QByteArray &data);
    // a new connection: every live block is as before any read, whatever the link and whatever
    // the new controller reads (a block not taken since it was last forgotten is so already, and
    // is not announced again). The device information stays until the new session tells its own.
    void forget_live_blocks();

    // off: checked blocks are taken but neither decoded nor announced (for measurements)
    bool decode_blocks = true;

signals:
    void block_changed(Live_Block key);
    void general_information_changed(const General_Information_Record &record);
    // the block is as before any read: the pages show it so
    void block_forgotten(Live_Block key);
    // a block was decoded and every page bound to it has shown it: how long that took on this
    // thread, as elapsed time and as the thread's own processor time (0 where not known)
    void block_taken(Live_Block key, qint64 elapsed_ns, qint64 thread_cpu_ns);

private:
    Live_Values live;
    // the blocks taken since they were last forgotten
    std::bitset<32> held;
};
