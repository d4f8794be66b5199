#pragma once

#include "link/Connection_Transport.h"
#include "parameters/Chunk_Window.h"

#include <QObject>

#include <functional>

class Live_Values_Model;
class Usb_Link;

// The USB live-parameter poll: one pass reads every block of Poll_Block_Table in order, a block
// of more than 100 registers in chunks, one dravex run at a time through the USB link, and hands
// every block whose replies were all good to the live values.
//
// A request that gets no answer ends the pass at once as Missed (the general-information block,
// the link's heartbeat, also when its answer is malformed); a malformed answer elsewhere only
// skips that block.
class Read_Parameters_Block : public QObject
{
    Q_OBJECT
public:
    Read_Parameters_Block(Usb_Link *link, Live_Values_Model *values, QObject *parent = nullptr);
    ~Read_Parameters_Block() override;

    int step_gap_ms = 10;

    bool running() const { return busy; }
    Pass_End last_end() const { return end_of_last_pass; }

    // the running pass ends after its running step, or after its running request
    void cut(Cut_Point point);
    // drops the running pass: its reply and its pending steps reach nobody; nothing is reported
    void stop_pass();

signals:
    // the heartbeat was answered (true) or a request of the pass got no answer (false)
    void link_answered(bool answered);
    void step_finished(int block_index);
    void pass_ended(Pass_End end);
    void read_all_parameters_finish();

public slots:
    // starts one pass (ignored while one runs)
    void read_all_parameters_slot();
    // the step that runs ends as usual; no further step starts
    void disconnect_all_signals_to_all_read();

private:
    void later(std::function<void()> step);
    void request_chunk();
    void end_pass(Pass_End end);

    Usb_Link *link;
    Live_Values_Model *values;
    quint64 epoch = 0;
    quint64 ticket = 0;
    bool busy = false;
    bool cut_after_step = false;
    bool cut_after_request = false;
    int block_index = 0;
    Chunk_Window window;
    Pass_End end_of_last_pass = Pass_End::Answered;
};
