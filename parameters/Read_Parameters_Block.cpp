#include "parameters/Read_Parameters_Block.h"

#include "link/Usb_Link.h"
#include "parameters/Input_Register_Map.h"
#include "parameters/Live_Values_Model.h"
#include "parameters/Poll_Block_Table.h"

#include <QDebug>
#include <QTimer>

Read_Parameters_Block::Read_Parameters_Block(Usb_Link *link, Live_Values_Model *values,
                                             QObject *parent)
    : QObject(parent), link(link), values(values),
      window(Poll_Block_Table::blocks().first().block)
{
}

Read_Parameters_Block::~Read_Parameters_Block()
{
    ++epoch;
}

void Read_Parameters_Block::later(std::function<void()> step)
{
    const quint64 at = epoch;
    QTimer::singleShot(step_gap_ms, this, [this, at, step]() {
        if (at == epoch)
            step();
    });
}

void Read_Parameters_Block::read_all_parameters_slot()
{
    if (busy)
        return;
    ++epoch;
    busy = true;
    cut_after_step = false;
    cut_after_request = false;
    block_index = 0;
    window = Chunk_Window(Poll_Block_Table::blocks().at(0).block);
    request_chunk();
}

void Read_Parameters_Block::disconnect_all_signals_to_all_read()
{
    cut(Cut_Point::After_Step);
}

void Read_Parameters_Block::cut(Cut_Point point)
{
    if (!busy)
        return;
    if (point == Cut_Point::After_Step)
        cut_after_step = true;
    else
        cut_after_request = true;
    // between two blocks nothing runs: the pass ends now; between two chunks of a block a cut
    // after the step waits for the block's last chunk
    const bool block_begun = window.start != window.block.start;
    if (!ticket && (cut_after_request || !block_begun))
        end_pass(Pass_End::Cut);
}

void Read_Parameters_Block::stop_pass()
{
    ++epoch;
    if (ticket)
        link->cancel(ticket);
    ticket = 0;
    busy = false;
}

void Read_Parameters_Block::request_chunk()
{
    const quint64 at = epoch;
    const int heartbeat = block_index == Poll_Block_Table::heartbeat;
    ticket = link->send(Usb_Request::read(Input_Register_Map::function, window.start, window.count),
                        this, [this, at, heartbeat](const Usb_Verdict &verdict) {
        if (at != epoch)
            return;
        ticket = 0;
        if (!verdict.answered() || (heartbeat && !verdict.good())) {
            // a controller that does not answer is not asked for the rest of the pass
            emit link_answered(false);
            end_pass(Pass_End::Missed);
            return;
        }
        if (heartbeat)
            emit link_answered(true);
        if (verdict.good())
            window.data += verdict.data;
        else
            window.missed = true; // the block's registers would shift: none of it is used
        if (!window.last_chunk) {
            if (cut_after_request) {
                end_pass(Pass_End::Cut);
                return;
            }
            window.advance();
            later([this]() { request_chunk(); });
            return;
        }
        if (!window.missed)
            values->take_block(block_index, window.data);
        emit step_finished(block_index);
        if (cut_after_step || cut_after_request) {
            end_pass(Pass_End::Cut);
            return;
        }
        if (++block_index >= Poll_Block_Table::blocks().size()) {
            end_pass(Pass_End::Answered);
            return;
        }
        window = Chunk_Window(Poll_Block_Table::blocks().at(block_index).block);
        later([this]() { request_chunk(); });
    });
}

void Read_Parameters_Block::end_pass(Pass_End end)
{
    ++epoch;
    busy = false;
    ticket = 0;
    end_of_last_pass = end;
    emit pass_ended(end);
    emit read_all_parameters_finish();
}
