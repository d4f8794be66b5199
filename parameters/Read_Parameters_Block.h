#pragma once

#include "link/Connection_Transport.h"
#include "link/Epoch_Single_Shot.h"
#include "link/Link_Kind.h"
#include "parameters/Chunk_Window.h"
#include "parameters/Live_Block.h"

#include <QObject>
#include <QVector>

class Live_Values_Model;
class Register_Link;

// The live-parameter poll over a register link: one pass reads the blocks of Poll_Block_Table
// that the link's pass names, in order, a block of more than 100 registers in chunks, one
// request at a time, and hands every block whose replies were all good to the live values.
//
// A request that gets no answer ends the pass at once as Missed (the general-information block,
// the link's heartbeat, also when its answer is malformed); a malformed answer elsewhere only
// skips that block.
class Read_Parameters_Block : public QObject
{
    Q_OBJECT
public:
    Read_Parameters_Block(Register_Link *link, Live_Values_Model *values, Link_Kind kind,
                          QObject *parent = nullptr);
    ~Read_Parameters_Block() override;

    int step_gap_ms = 10;
    // the exchange counter counts the chunk reads of a block longer than one request
    bool count_chunk_reads = true;

    bool running() const { return busy; }
    Pass_End last_end() const { return end_of_last_pass; }
    const QVector<Live_Block> &pass_blocks() const { return pass; }

    // the running pass ends after its running step, or after its running request
    void cut(Cut_Point point);
    // drops the running pass: its reply and its pending steps reach nobody; nothing is reported
    void stop_pass();

signals:
    // the heartbeat was answered (true) or a request of the pass got no answer (false)
    void link_answered(bool answered);
    void step_finished(Live_Block key);
    void pass_ended(Pass_End end);
    void read_all_parameters_finish();

public slots:
    // starts one pass (ignored while one runs)
    void read_all_parameters_slot();
    // the step that runs ends as usual; no further step starts
    void disconnect_all_signals_to_all_read();

private:
    void request_chunk();
    void end_pass(Pass_End end);

    Register_Link *link;
    Live_Values_Model *values;
    QVector<Live_Block> pass;
    Epoch_Single_Shot steps{this};
    quint64 ticket = 0;
    bool busy = false;
    bool cut_after_step = false;
    bool cut_after_request = false;
    int step_index = 0;
    Chunk_Window window;
    Pass_End end_of_last_pass = Pass_End::Answered;
};
